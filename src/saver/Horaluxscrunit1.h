// The start window of the full-screen run: never shown.
#pragma once
#include "form.h"

class TfrmFullScreen : public ui::Form {
 public:
  const char* ClassName() const override { return "TfrmFullScreen"; }
};

extern TfrmFullScreen* frmFullScreen;
