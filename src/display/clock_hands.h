// Geometry of the clock hands: the three angles for a time of day and the
// strokes that draw one face, in drawing order. No Windows here; the display
// window only draws what this gives.
#pragma once
#include <cstdint>
#include <vector>

#include "display/clock_faces.h"

struct TimeOfDay {
  int Hour;    // 0..23
  int Minute;  // 0..59
  int Second;  // 0..59
};

// Radians, clockwise from 12 o'clock.
struct HandAngles {
  double Hour;
  double Minute;
  double Second;
};

HandAngles ComputeHandAngles(const TimeOfDay& t);

struct HandPoint {
  int X;
  int Y;
  bool operator==(const HandPoint& o) const { return X == o.X && Y == o.Y; }
  bool operator!=(const HandPoint& o) const { return !(*this == o); }
};

// End of a stroke of signed length from the centre; a negative length points
// to the far side (the tails).
HandPoint HandEndPoint(HandPoint centre, double angle, int length);

enum class StrokeKind { Hour, HourTail, Minute, MinuteTail, Second, SecondTail };

struct HandStroke {
  StrokeKind Kind;
  uint32_t Color;  // 0xRRGGBB
  int Width;
  HandPoint From;  // the face's centre
  HandPoint To;
};

// Strokes of one face in drawing order: hour, hour tail, minute, minute
// tail, second, second tail; the absent ones left out.
void AppendFaceStrokes(const TClockFace& face, const HandAngles& angles,
                       std::vector<HandStroke>& out);

// Every stroke of every face of ClockFaces for one time reading.
std::vector<HandStroke> ClockStrokes(const TimeOfDay& t);
// The same on the map at scale factor s (> 0): centres, lengths and pen
// widths times s, each end point rounded from the exact scaled centre. At
// s = 1 exactly the strokes above.
std::vector<HandStroke> ClockStrokes(const TimeOfDay& t, double s);
