/*
 * Builds a borderless, topmost window that shows the moving map on one monitor. Activation fits it
 * to its area and starts the drift, which the timer then steps. What concerns the whole run goes
 * to the host: mouse moves, key presses, closing, activation and monitor changes.
 */
#include "display/monitor_displays.h"

// display_ is built from the panel, pictures, timer and direction_, so these must stay declared
// before it.
TMonitorForm::TMonitorForm(DisplayHost& host, MapPictures& pictures, BandStarts& starts)
    : host_(host),
      display_({*this, Panelbild, img1, img2, Timermove}, direction_, pictures, starts) {
  caption = "Horalux";
  borderStyle = ui::BorderStyle::None;
  stayOnTop = true;
  cursor = IDC_CROSS;

  Panelbild.SetParent(this);
  Panelbild.align = ui::Align::Client;
  Panelbild.sharesParentWindow = true;  // as MainForm's
  Panelbild.color = 0x000000;
  auto countMove = [this](ui::Control&, int, int) { host_.CountMouseMove(); };
  for (MapPicture* p : {&img1, &img2}) {
    p->SetParent(&Panelbild);
    p->autoSize = true;
    p->OnMouseMove = countMove;
  }
  OnActivate = [this] {
    const ScreenRect& r = Area();
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
    display_.Place(display_.Area().BandTop);
    display_.StartDrift();
  };
  OnKeyPress = [this](char&) { host_.EndRun(); };
  OnClose = [this](ui::CloseAction& action) {
    // None keeps the window open; the host ends the run instead.
    action = ui::CloseAction::None;
    host_.EndRun();
  };
  Timermove.OnTimer = [this] { display_.Step(); };
}

LRESULT TMonitorForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ACTIVATE) host_.ActivationChanged(msg, wp, lp);
  if (msg == WM_DISPLAYCHANGE) host_.RequestReLay();
  if (msg == WM_DPICHANGED) {
    host_.RequestReLay();
    return 0;  // the display covers its monitor, whatever rectangle is offered
  }
  return ui::Form::WndProc(msg, wp, lp);
}
