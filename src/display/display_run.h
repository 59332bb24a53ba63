// The run: one display per monitor (MainForm's on the primary, a window of
// its own on each other), the hand-free maps they start their hands from,
// what they take from the system, and the hand tick they share. Owned by
// MainForm; the other monitors' windows reach it only through its host.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "display/band_display.h"
#include "display/display_environment.h"
#include "display/display_host.h"
#include "display/monitor_displays.h"
#include "display/run_visibility.h"
#include "ui/timer.h"

class DisplayRun {
 public:
  // host: what a display's window asks for; main: MainForm's parts, with
  // its band's direction; handTick: the timer of the hand tick (Timerrita).
  DisplayRun(DisplayHost& host, DisplayEnvironment environment, const DisplayParts& main,
             int& mainDirection, ui::Timer& handTick);
  ~DisplayRun();
  DisplayRun(const DisplayRun&) = delete;
  DisplayRun& operator=(const DisplayRun&) = delete;

  DisplayEnvironment& Environment() { return environment_; }
  MapPictures& Pictures() { return pictures_; }
  BandDisplay& Main() { return main_; }
  // Every display, the main one first.
  std::vector<BandDisplay*> Displays();
  // The other monitors' windows (none with one monitor).
  const std::vector<std::unique_ptr<TMonitorForm>>& Windows() const { return others_; }

  // The scale the primary monitor's density asks for, as far as its map can
  // be had.
  BandScale PrimaryScale();

  // Opens a display on every monitor but the primary (MainForm's). Run
  // after MainForm is created, before the loop.
  void Open() { ReLay(); }
  // Lays the displays over the monitors again, each at its monitor's scale:
  // MainForm's onto the primary (once it shows), unchanged monitors keep
  // their display, others are moved, opened or closed; the maps of scales
  // no display shows any more are given back. True when a display already
  // showing changed its scale (its hands are to be drawn again).
  bool ReLay();
  // Closes the other monitors' windows; MainForm stays. Safe to repeat.
  void Close() { others_.clear(); }

  // The hand tick: every display's hands for the clock now; from now on a
  // second apart.
  void HandTick();
  // Every display's hands for one reading of the clock; the strokes of each
  // scale are worked out once.
  void DrawHands(const TimeOfDay& now);

  // Whether anybody can see the displays. Unseen, every display stops: no
  // drift step, no hand tick, no timer of theirs wakes the program. Seen
  // again, the hands show the time at once and every band drifts on from
  // where it stood. OnSeen is told of each change: after the displays
  // stopped, before they go on.
  void SetSeen(bool seen);
  bool Seen() const { return seen_; }
  std::function<void(bool seen)> OnSeen;

  // Registers window (MainForm's) for the system's notices of whether
  // anybody can see the run; one notice covers every display. Undone by
  // StopHearing, before the window goes, or when the run ends.
  void HearOn(HWND window) { visibility_.Listen(window); }
  void StopHearing() { visibility_.Stop(); }
  // A message of that window: a notice that changes whether the run is
  // seen pauses or resumes every display.
  void Hear(UINT msg, WPARAM wp, LPARAM lp) {
    if (visibility_.Hear(msg, wp, lp)) SetSeen(visibility_.Seen());
  }

 private:
  DisplayHost& host_;
  DisplayEnvironment environment_;
  MapPictures pictures_;
  BandDisplay main_;
  std::vector<std::unique_ptr<TMonitorForm>> others_;
  ui::Timer& handTick_;
  bool seen_ = true;
  bool handsWhenSeen_ = false;  // the hand tick ran when the run went unseen
  RunVisibility visibility_;
};
