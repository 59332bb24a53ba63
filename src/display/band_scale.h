// How large a display shows the band on a monitor of a given density. The
// designer's lengths are 96-dpi pixels; a monitor at s = DPI / 96 above 1
// shows them times s, from the map drawn at twice the size and decoded at
// Quarters / 8 of it (libjpeg's M/8 scaling): s = Quarters / 4, every
// Windows scale step from 125 % to 400 %. Plain integers, no Windows.
#pragma once

#include "display/clock_faces.h"
#include "display/scrolling.h"

struct BandScale {
  int Quarters = 4;  // 4: the map at 1:1, as designed

  static constexpr int kOne = 4;
  static constexpr int kMost = 16;  // 400 %, libjpeg's largest factor

  bool Designed() const { return Quarters == kOne; }
  double Factor() const { return Quarters / 4.0; }
  // A designer length at this scale, rounded to the nearest pixel.
  int Length(int designLength) const;
  bool operator==(const BandScale& o) const { return Quarters == o.Quarters; }
  bool operator!=(const BandScale& o) const { return Quarters != o.Quarters; }
};

// The nearest scale for a density: 96 dpi and below (and anything that
// rounds to it) is the designed one; above 384 dpi the largest.
BandScale ScaleForDpi(int dpi);

// The map picture's size at a scale: the 1:1 map, or the twice-size map
// (2 * kMapWidth x 2 * kMapHeight) decoded at Quarters / 8, whose width
// libjpeg rounds up.
int MapWidthAt(BandScale scale);
int MapHeightAt(BandScale scale);

// The drift at a scale: Pixels every IntervalMs, whole pixels in even steps,
// at the designed speed of one 96-dpi pixel per 100 ms times the scale (to
// within one per cent where the interval must round), and how the band gets
// round at its wrap: as designed at 1:1, evenly on a scaled display.
struct BandDrift {
  int Pixels;
  unsigned IntervalMs;
  Wrap Wrapping = Wrap::JumpTick;
};
BandDrift DriftAt(BandScale scale);
