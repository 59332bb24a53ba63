// The settings dialog.
#pragma once
#include "form.h"

class TfrmConfig : public ui::Form {
 public:
  TfrmConfig();
  const char* ClassName() const override { return "TfrmConfig"; }
};

extern TfrmConfig* frmConfig;
