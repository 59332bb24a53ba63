#include "saver/Horaluxscrunit1.h"

#include <windows.h>

#include "ui/application.h"
#include "ui/form.h"

TfrmFullScreen* frmFullScreen = nullptr;
bool HandOverPending = false;

namespace {
void SetScreenSaverRunning(bool running) {
  UINT previous = 0;  // written by the call, not looked at
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? 1 : 0, &previous, 0);
}
}  // namespace

TfrmFullScreen::TfrmFullScreen() {
  OnCreate = [this] { FormCreate(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
}

TfrmFullScreen::~TfrmFullScreen() {
  if (!marked_) return;
  SetScreenSaverRunning(false);
  ShowCursor(TRUE);
}

void TfrmFullScreen::FormCreate() {
  SetScreenSaverRunning(true);
  ShowCursor(FALSE);
  marked_ = true;
  HandOverPending = true;
}

void TfrmFullScreen::Timer1Timer() {
  if (HandOverPending) Timer2.SetEnabled(true);
}

void TfrmFullScreen::Timer2Timer() {
  // The display is the application's main form; reached through the class
  // library so that this unit sits below the display.
  if (ui::Form* main = ui::Application::Instance().MainForm()) main->Show();
  Hide();
  HandOverPending = false;
  Timer2.SetEnabled(false);
  if (OnHandOver) OnHandOver();
}

void TfrmFullScreen::SetSeen(bool seen) {
  Timer1.SetEnabled(seen);
  if (!seen) Timer2.SetEnabled(false);
}
