// The 25 clock faces painted on the map picture: where each centre lies and
// what its hands look like. Shared by the display (which draws the hands) and
// the map generator (which paints the dials). No Windows here.
#pragma once
#include <array>
#include <cstdint>

// Size of the map picture in pixels; the face centres are in these coordinates.
constexpr int kMapWidth = 5006;
constexpr int kMapHeight = 1200;

constexpr uint32_t kWhite = 0xFFFFFF;  // colours as 0xRRGGBB
constexpr uint32_t kBlack = 0x000000;

struct TClockFace {
  int32_t CenterX;
  int32_t CenterY;
  uint32_t HandColor;
  int32_t HandWidth;
  int32_t HourLength;
  int32_t MinuteLength;
  int32_t HandTail;  // negative: drawn on the far side of the centre
  int32_t SecondLength;
  int32_t SecondWidth;
  int32_t SecondTail;
  int32_t SecondTailWidth;
};

constexpr int kClockFaceCount = 25;

// In drawing order; face n is ClockFaces[n - 1].
extern const std::array<TClockFace, kClockFaceCount> ClockFaces;

// The largest distance from the centre that any stroke of the face covers:
// stroke length (without sign) plus half its pen width.
double FaceReach(const TClockFace& face);
