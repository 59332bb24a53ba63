// One display of the run: a window covering one monitor, its two map
// pictures and their band, the area it covers, its drift and the timer
// that steps it. MainForm is the primary monitor's display; every other
// monitor's window has one of its own.
#pragma once
#include <functional>
#include <vector>

#include "display/band_random.h"
#include "display/band_scale.h"
#include "display/map_band.h"
#include "display/monitor_layout.h"
#include "ui/form.h"
#include "ui/timer.h"

// The window's parts the display works with.
struct DisplayParts {
  ui::Form& Window;
  ui::WinControl& Panel;  // what the pictures lie on, and paints them
  MapPicture& First;      // img1, the moving picture
  MapPicture& Second;     // img2, one picture width beside it
  ui::Timer& StepTimer;   // Timermove
};

class BandDisplay {
 public:
  // direction: where the band keeps its direction (MainForm's is the
  // unit-wide MapDirection); pictures and starts: the run's.
  BandDisplay(const DisplayParts& parts, int& direction, MapPictures& pictures, BandStarts& starts);
  ~BandDisplay();
  BandDisplay(const BandDisplay&) = delete;
  BandDisplay& operator=(const BandDisplay&) = delete;

  MapBand& Band() { return band_; }
  const MapBand& Band() const { return band_; }
  BandScale Scale() const { return band_.Scale(); }
  // The monitor's area, as last laid.
  const DisplayArea& Area() const { return area_; }
  // The pixels of a step and the step timer's interval: the display's
  // speed, set with its scale.
  const BandDrift& Drift() const { return drift_; }

  // After each ApplyScale: the scale shown, its hand-free map and whether
  // the band had another scale before.
  std::function<void(BandScale scale, const ui::Bitmap& clean, bool rescaled)> OnScale;

  // The band's pictures and drift at scale, or at the designed scale where
  // the map at scale cannot be had.
  void ApplyScale(BandScale scale);
  // Starts the band at the run's next start place, its top at top.
  void Place(int top);
  // The step timer runs from now on (once seen again, while unseen).
  void StartDrift();
  // One step of the drift.
  void Step();
  // Covers the monitor without taking the activation and starts the band
  // at a place of its own, at the area's scale.
  void ShowOn(const DisplayArea& area);
  // Follows the monitor to a new rectangle or scale once the window shows;
  // the band goes on where it is, centred again for the new height. True
  // when the scale changed.
  bool Follow(const DisplayArea& area);
  // The hands of one clock reading, at the band's scale. While the band
  // drifts they reach the screen with its next step, in its paint (or with
  // a paint that comes first): a paint of their own would send the
  // window's pixels to the screen once more every second.
  void DrawHands(const std::vector<HandStroke>& strokes);
  // Unseen: the step timer stops, and the band stands where it is; seen
  // again, it drifts on from there if it drifted.
  void SetSeen(bool seen);
  bool Seen() const { return seen_; }

 private:
  ui::Form& window_;
  ui::WinControl& panel_;
  ui::Timer& stepTimer_;
  MapPictures& pictures_;
  BandStarts& starts_;
  MapBand band_;
  DisplayArea area_{};
  BandDrift drift_ = DriftAt(BandScale{});
  bool seen_ = true;
  bool driftWhenSeen_ = false;  // the step timer ran when the display went unseen
  // Parts of the pictures the last hand ticks changed, not yet repainted.
  std::vector<RECT> handParts_;
  // Repaints handParts_ now.
  void RepaintHands();
};
