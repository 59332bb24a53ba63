#include "display/band_scale.h"

#include <algorithm>
#include <cmath>

#include "base/drift_step.h"

namespace {
constexpr unsigned kDesignStepMs = 100;  // one pixel per step, as designed
}  // namespace

int BandScale::Length(int designLength) const { return int(std::lround(designLength * Factor())); }

BandScale ScaleForDpi(int dpi) {
  // Each quarter of the scale is 24 dpi.
  const int quarters = int(std::lround(dpi / 24.0));
  return BandScale{std::clamp(quarters, BandScale::kOne, BandScale::kMost)};
}

int MapWidthAt(BandScale scale) {
  if (scale.Designed()) return kMapWidth;
  return (2 * kMapWidth * scale.Quarters + 7) / 8;
}

int MapHeightAt(BandScale scale) {
  if (scale.Designed()) return kMapHeight;
  return (2 * kMapHeight * scale.Quarters + 7) / 8;
}

// The painting takes every step within drift::kMaxStep for a drift's.
static_assert(BandScale::kMost / BandScale::kOne <= drift::kMaxStep, "a step too wide to paint");

BandDrift DriftAt(BandScale scale) {
  // As many whole pixels per step as the scale has whole ones, the interval
  // stretched to keep the speed: 125 % is 1 px every 80 ms, 150 % 1 px every
  // 67 ms, 200 % 2 px every 100 ms.
  const int pixels = std::max(1, scale.Quarters / 4);
  const unsigned interval = unsigned(std::lround(kDesignStepMs * pixels * 4.0 / scale.Quarters));
  return BandDrift{pixels, interval, scale.Designed() ? Wrap::JumpTick : Wrap::Even};
}
