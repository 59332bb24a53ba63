#include "tpsavConf.h"

#include "application.h"

TfrmConfig* frmConfig = nullptr;

// Not built yet: the dialog ends the program at once.
TfrmConfig::TfrmConfig() {
  OnCreate = [] { ui::Application::Instance().Terminate(); };
}
