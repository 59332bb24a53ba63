// The window of a monitor other than the primary: a display of the run in a
// window of its own, in this process, with a band of its own. It starts its
// hands from the run's pictures and shares the run's hand tick, its
// mouse-move count and its end: all it knows of the run is its host.
#pragma once
#include "display/band_display.h"
#include "display/display_host.h"
#include "ui/form.h"
#include "ui/panel.h"
#include "ui/timer.h"

class TMonitorForm : public ui::Form {
 public:
  TMonitorForm(DisplayHost& host, MapPictures& pictures, BandStarts& starts);
  const char* ClassName() const override { return "TMonitorForm"; }

  ui::Panel Panelbild;              // black, filling the window
  ui::Timer Timermove{100, false};  // the band's step, from ShowOn
  MapPicture img1;                  // the moving map
  MapPicture img2;                  // one picture width beside img1

  BandDisplay& Display() { return display_; }
  MapBand& Band() { return display_.Band(); }
  const ScreenRect& Area() const { return display_.Area().Rect; }

  // Covers the monitor without taking the activation from MainForm.
  void ShowOn(const DisplayArea& area) { display_.ShowOn(area); }

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  DisplayHost& host_;
  int direction_ = 0;
  BandDisplay display_;
};
