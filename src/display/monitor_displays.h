// The band on every monitor: MainForm covers the primary monitor, and each
// other monitor gets a display window of its own in this process, with a
// band of its own. They start their hands from MainForm's pictures and
// share its hand tick, its mouse-move count and its end: closing any of them
// closes MainForm, which ends the run.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "display/map_band.h"
#include "display/monitor_layout.h"
#include "ui/form.h"
#include "ui/panel.h"
#include "ui/timer.h"

class TMainForm;

// The strokes of one clock reading at a scale.
using StrokesAt = std::function<const std::vector<HandStroke>&(BandScale scale)>;

class TMonitorForm : public ui::Form {
 public:
  explicit TMonitorForm(TMainForm& main);
  const char* ClassName() const override { return "TMonitorForm"; }

  ui::Panel Panelbild;              // black, filling the window
  ui::Timer Timermove{100, false};  // the band's step, from ShowOn
  MapPicture img1;                  // the moving map
  MapPicture img2;                  // one picture width beside img1

  MapBand& Band() { return band_; }
  const ScreenRect& Area() const { return area_.Rect; }

  // Covers the monitor without taking the activation from MainForm and
  // starts the band at a place of its own, at the area's scale.
  void ShowOn(const DisplayArea& area);
  // Follows its monitor to a new rectangle or scale; the band goes on where
  // it is, centred again for the new height. True when the scale changed.
  bool MoveTo(const DisplayArea& area);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void PlaceBand();
  // The band's pictures and drift at scale.
  void ApplyScale(BandScale scale);

  TMainForm& main_;
  int direction_ = 0;
  MapBand band_{img1, img2, direction_};
  DisplayArea area_{};
};

// The other monitors' displays, owned by MainForm.
class MonitorDisplays {
 public:
  explicit MonitorDisplays(TMainForm& main) : main_(main) {}
  ~MonitorDisplays();
  MonitorDisplays(const MonitorDisplays&) = delete;
  MonitorDisplays& operator=(const MonitorDisplays&) = delete;

  // Opens a display on every monitor but the primary (MainForm's). Run
  // after MainForm is created, before the loop.
  void Open() { ReLay(); }
  // Lays the displays over the monitors again, each at its monitor's scale:
  // MainForm onto the primary (once it shows), unchanged monitors keep their
  // display, others are moved, opened or closed; the maps of scales no
  // display shows any more are given back. True when a display already
  // showing changed its scale (its hands are to be drawn again).
  bool ReLay();
  // Closes them all; MainForm stays. Safe to repeat.
  void Close() { displays_.clear(); }
  // The hands of this tick on every one.
  void DrawHands(const StrokesAt& strokes);

  const std::vector<std::unique_ptr<TMonitorForm>>& Windows() const { return displays_; }

 private:
  TMainForm& main_;
  std::vector<std::unique_ptr<TMonitorForm>> displays_;
};
