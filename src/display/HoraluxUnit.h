// The display window: the map band and its clocks, full screen.
#pragma once
#include "form.h"

class TMainForm : public ui::Form {
 public:
  TMainForm();
  const char* ClassName() const override { return "TMainForm"; }
};

extern TMainForm* MainForm;
