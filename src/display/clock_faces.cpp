/*
 * Holds the table of dial positions and hand measurements, and works out how far the strokes of
 * one row reach. A zero HandTail, SecondLength or SecondTail means that stroke is absent, and
 * AppendScaledStrokes leaves out the same ones. FaceReach reads nothing but the row it is given,
 * so a row outside the table works too.
 */
#include "display/clock_faces.h"

#include <algorithm>
#include <cstdlib>

// clang-format off
const std::array<TClockFace, kClockFaceCount> ClockFaces = {{
  //  x     y    colour  hw   hour  min  tail  sec sw  stail stw
  { 201,  417, kWhite,  8, 100, 180,   0,   0, 0,   0,  0},  //  1
  { 617,  458, kWhite,  4,  70, 100, -10, 100, 2, -20,  2},  //  2
  { 119,  752, kBlack,  2,  30,  50,   0,  50, 1, -10,  1},  //  3
  { 247,  896, kBlack,  2,  30,  40,   0,  40, 1,   0,  0},  //  4
  { 420,  756, kWhite,  6,  70, 100,   0, 100, 3, -30, 10},  //  5
  { 777,  831, kBlack,  8,  70, 100,   0, 100, 4, -30,  6},  //  6
  {1071,  444, kWhite, 15, 120, 200,   0,   0, 0,   0,  0},  //  7
  {1367,  766, kWhite,  3,  70, 100,   0, 100, 2, -20,  2},  //  8
  {1413,  348, kWhite,  4,  50,  70, -20,   0, 0,   0,  0},  //  9
  {1432,  534, kWhite,  2,  30,  50, -10,   0, 0,   0,  0},  // 10
  {1625,  549, kBlack,  4,  50,  70, -20,   0, 0,   0,  0},  // 11
  {1863,  340, kWhite,  6,  70, 100,   0, 100, 3, -30,  5},  // 12
  {1968,  731, kWhite,  4,  70, 130, -40, 150, 2, -40,  2},  // 13
  {2248,  457, kWhite,  6,  60, 100, -20,   0, 0,   0,  0},  // 14
  {2281,  861, kBlack,  5,  40,  80, -20,  80, 2, -20,  2},  // 15
  {2660,  649, kWhite, 12, 100, 180, -20, 180, 2, -40,  6},  // 16
  {3019,  364, kWhite,  7,  80, 120, -10, 120, 1, -40,  3},  // 17
  {3035,  828, kWhite,  3,  30,  50,   0,   0, 0,   0,  0},  // 18
  {3167,  901, kWhite,  1,  15,  28,  -5,   0, 0,   0,  0},  // 19
  {3357,  643, kWhite, 10, 100, 180, -30, 180, 3, -30,  8},  // 20
  {3728,  863, kBlack,  2,  60,  90,  -5,  90, 1,  -5,  1},  // 21
  {4140,  555, kWhite, 14, 150, 250, -50, 250, 5, -30, 10},  // 22
  {4561,  440, kWhite,  3,  30,  60, -10,  60, 2, -10,  2},  // 23
  {4790,  358, kWhite,  6,  70, 110, -10,   0, 0,   0,  0},  // 24
  {4768,  737, kBlack, 12, 110, 160,   0,   0, 0,   0,  0},  // 25
}};
// clang-format on

double FaceReach(const TClockFace& f) {
  // Dividing by 2.0 keeps the half pixel of an odd pen: face 7 gives 200 + 15 / 2.0 = 207.5.
  auto reach = [](int length, int width) { return std::abs(length) + width / 2.0; };
  // A zero tail needs no test: it counts as half the pen width, which the hands reach anyway.
  double r = std::max({reach(f.HourLength, f.HandWidth), reach(f.MinuteLength, f.HandWidth),
                       reach(f.HandTail, f.HandWidth)});
  if (f.SecondLength != 0) {
    // Pen width can decide: both hands of face 22 are 250 long, but the minute hand's 257 stands
    // against 252.5 here.
    r = std::max(r, reach(f.SecondLength, f.SecondWidth));
    if (f.SecondTail != 0) r = std::max(r, reach(f.SecondTail, f.SecondTailWidth));
  }
  return r;
}
