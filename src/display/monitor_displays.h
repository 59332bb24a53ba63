// The band on every monitor: MainForm covers the primary monitor, and each
// other monitor gets a display window of the same kind in this process.
// They share MainForm's pictures, its hand tick, its mouse-move count and
// its end: closing any of them closes MainForm, which ends the run.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "display/HoraluxUnit.h"
#include "display/monitor_layout.h"

class TMonitorForm : public TMainForm {
 public:
  // Takes its pictures from main's; never loads the map itself.
  explicit TMonitorForm(TMainForm& main);
  const char* ClassName() const override { return "TMonitorForm"; }

  // The band's own direction (1: right), drawn at random like MainForm's.
  int Direction = 0;
  const ScreenRect& Area() const { return area_; }

  // Covers the monitor without taking the activation from MainForm and
  // starts the band at a random place.
  void ShowOn(const DisplayArea& area);
  // Follows its monitor to a new rectangle; the band goes on where it is,
  // centred again for the new height.
  void MoveTo(const DisplayArea& area);

 private:
  void PlaceBand();
  void MoveBand();
  TMainForm& main_;
  ScreenRect area_{};
};

// The monitors as the system reports them.
std::vector<MonitorArea> SystemMonitors();
// Where the displays read the monitors; tests put their own list here.
extern std::function<std::vector<MonitorArea>()> ReadMonitors;

// Opens a display on every monitor but the primary (MainForm's) and has
// MainForm re-lay them all when the monitors change. Run after MainForm is
// created, before the loop.
void OpenMonitorDisplays();
// Lays the displays over the monitors again: MainForm onto the primary
// (once it shows), unchanged monitors keep their display, others are moved,
// opened or closed.
void ReLayDisplays();
// Closes the other monitors' displays; MainForm stays. Safe to repeat.
void CloseMonitorDisplays();
const std::vector<std::unique_ptr<TMonitorForm>>& MonitorDisplays();
