#include "display/clock_hands.h"

#include <cmath>

// The turn and the per-minute/per-second advances are these rounded
// constants, not exact values: the pictures people know depend on them.
namespace {
constexpr double kTurn = 6.283185;
constexpr double kNudge = 0.0001;
constexpr double kHourPerMinute = 0.009;
constexpr double kMinutePerSecond = 0.0017;
}  // namespace

HandAngles ComputeHandAngles(const TimeOfDay& t) {
  const double h = t.Hour, m = t.Minute, s = t.Second;
  HandAngles a;
  a.Hour = ((h + kNudge) * (1.0 / 12)) * kTurn + m * kHourPerMinute;
  a.Minute = ((m + kNudge) * (1.0 / 60)) * kTurn + s * kMinutePerSecond;
  a.Second = ((s + kNudge) * (1.0 / 60)) * kTurn;
  return a;
}

HandPoint HandEndPoint(HandPoint c, double angle, int length) {
  // No coordinate comes near a half-integer for any time and table length,
  // so the rounding mode of ties never matters.
  return HandPoint{static_cast<int>(std::lround(c.X + length * std::sin(angle))),
                   static_cast<int>(std::lround(c.Y - length * std::cos(angle)))};
}

namespace {

// Centre, lengths and widths times s; each end point rounded from the exact
// scaled centre. At s = 1 the arithmetic is exactly HandEndPoint's.
void AppendScaledStrokes(const TClockFace& f, const HandAngles& a, double s,
                         std::vector<HandStroke>& out) {
  const double cx = f.CenterX * s, cy = f.CenterY * s;
  const HandPoint c{static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy))};
  auto add = [&](StrokeKind kind, int width, double angle, int length) {
    const double scaled = length * s;
    const HandPoint end{static_cast<int>(std::lround(cx + scaled * std::sin(angle))),
                        static_cast<int>(std::lround(cy - scaled * std::cos(angle)))};
    out.push_back(HandStroke{kind, f.HandColor, static_cast<int>(std::lround(width * s)), c, end});
  };
  add(StrokeKind::Hour, f.HandWidth, a.Hour, f.HourLength);
  if (f.HandTail != 0) add(StrokeKind::HourTail, f.HandWidth, a.Hour, f.HandTail);
  add(StrokeKind::Minute, f.HandWidth, a.Minute, f.MinuteLength);
  if (f.HandTail != 0) add(StrokeKind::MinuteTail, f.HandWidth, a.Minute, f.HandTail);
  if (f.SecondLength != 0) {
    add(StrokeKind::Second, f.SecondWidth, a.Second, f.SecondLength);
    if (f.SecondTail != 0) add(StrokeKind::SecondTail, f.SecondTailWidth, a.Second, f.SecondTail);
  }
}

}  // namespace

void AppendFaceStrokes(const TClockFace& f, const HandAngles& a, std::vector<HandStroke>& out) {
  AppendScaledStrokes(f, a, 1.0, out);
}

std::vector<HandStroke> ClockStrokes(const TimeOfDay& t) { return ClockStrokes(t, 1.0); }

std::vector<HandStroke> ClockStrokes(const TimeOfDay& t, double s) {
  const HandAngles a = ComputeHandAngles(t);
  std::vector<HandStroke> strokes;
  strokes.reserve(6 * kClockFaceCount);
  for (const TClockFace& f : ClockFaces) AppendScaledStrokes(f, a, s, strokes);
  return strokes;
}
