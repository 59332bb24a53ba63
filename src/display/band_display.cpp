/*
 * Drives one window's drifting band and the repainting of its clock hands. ApplyScale chooses the
 * picture, drift and timer interval, Place sets the start, and StartDrift lets the timer run once
 * the window is seen. Rectangles the hands changed gather in handParts_ until a step, a paint or
 * RepaintHands takes them.
 */
#include "display/band_display.h"

BandDisplay::BandDisplay(const DisplayParts& parts, int& direction, MapPictures& pictures,
                         BandStarts& starts)
    : window_(parts.Window),
      panel_(parts.Panel),
      stepTimer_(parts.StepTimer),
      pictures_(pictures),
      starts_(starts),
      band_(parts.First, parts.Second, direction) {
  // A paint before the next step shows the hands as drawn.
  panel_.GetCompositor().BeforePaint = [this] { RepaintHands(); };
}

// The callback captures this, and the panel is only referenced here, so it must not keep the
// callback.
BandDisplay::~BandDisplay() { panel_.GetCompositor().BeforePaint = nullptr; }

void BandDisplay::ApplyScale(BandScale scale) {
  const ui::Bitmap* clean = pictures_.Clean(scale);
  // Falling back also changes scale itself, so the band, the drift and OnScale all follow the
  // picture really used.
  if (!clean) clean = pictures_.Clean(scale = BandScale{});
  // Has to be read before UsePictures takes the new scale; it stays false while the band has no
  // clean picture.
  const bool rescaled = band_.Clean() && band_.Scale() != scale;
  band_.UsePictures(*clean, scale);
  drift_ = DriftAt(scale);
  stepTimer_.SetInterval(drift_.IntervalMs);
  if (OnScale) OnScale(scale, *clean, rescaled);
}

void BandDisplay::Place(int top) { band_.Place(starts_.Next(band_.Width()), top); }

void BandDisplay::StartDrift() {
  if (seen_)
    stepTimer_.SetEnabled(true);
  else
    driftWhenSeen_ = true;
}

void BandDisplay::Step() {
  band_.Step(drift_, handParts_);
  handParts_.clear();
}

void BandDisplay::ShowOn(const DisplayArea& area) {
  area_ = area;
  // The scale comes before Place, which draws the start from the band's width.
  ApplyScale(area.Scale);
  window_.HandleNeeded();
  const ScreenRect& r = area.Rect;
  window_.SetBounds(r.Left, r.Top, r.Width(), r.Height());
  window_.SetVisible(true);  // shown without activation: MainForm keeps the keyboard
  Place(area.BandTop);
  StartDrift();
}

bool BandDisplay::Follow(const DisplayArea& area) {
  area_ = area;
  // Before the window shows, its own activation places the band.
  if (!window_.HandleAllocated() || !IsWindowVisible(window_.Handle())) return false;
  const bool rescaled = band_.Scale() != area.Scale;
  if (rescaled) ApplyScale(area.Scale);
  const ScreenRect& r = area.Rect;
  RECT now;
  GetWindowRect(window_.Handle(), &now);
  const bool moved =
      now.left != r.Left || now.top != r.Top || now.right != r.Right || now.bottom != r.Bottom;
  if (moved) window_.SetBounds(r.Left, r.Top, r.Width(), r.Height());
  if (moved || rescaled) band_.SetTop(area.BandTop);
  return rescaled;
}

void BandDisplay::DrawHands(const std::vector<HandStroke>& strokes) {
  const std::vector<RECT> parts = band_.DrawHands(strokes);
  handParts_.insert(handParts_.end(), parts.begin(), parts.end());
  // With the timer running, the next step takes these parts along with the scroll; with it
  // stopped, they are painted now.
  if (!stepTimer_.Enabled()) RepaintHands();
}

void BandDisplay::RepaintHands() {
  if (handParts_.empty()) return;
  band_.Repaint(handParts_);
  handParts_.clear();
}

void BandDisplay::SetSeen(bool seen) {
  // A repeated false would otherwise read the timer already stopped and forget that the drift has
  // to resume.
  if (seen == seen_) return;
  seen_ = seen;
  if (!seen) {
    driftWhenSeen_ = stepTimer_.Enabled();
    stepTimer_.SetEnabled(false);
    RepaintHands();  // no step comes to take them
  } else if (driftWhenSeen_) {
    stepTimer_.SetEnabled(true);
  }
}
