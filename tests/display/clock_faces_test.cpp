// The face table against the picture it belongs to.
#include "display/clock_faces.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ClockFaces, ReachesAreThoseThePictureIsPaintedFor) {
  // All are whole or half numbers, which a double holds exactly, in the order of the face table.
  const double expected[kClockFaceCount] = {184,  102, 51,  41,  103,  104,  207.5, 101.5, 72,
                                            51,   72,  103, 151, 103,  82.5, 186,   123.5, 51.5,
                                            28.5, 185, 91,  257, 61.5, 113,  166};
  for (int i = 0; i < kClockFaceCount; ++i)
    EXPECT_DOUBLE_EQ(FaceReach(ClockFaces[i]), expected[i]) << "face " << i + 1;
}

TEST(ClockFaces, EveryHandStaysInsideThePicture) {
  double closest = 1e9;
  int closestFace = 0;
  for (int i = 0; i < kClockFaceCount; ++i) {
    const TClockFace& f = ClockFaces[i];
    const double r = FaceReach(f);
    // The room between the circle of the face's reach and the nearest edge. Pixels count from 0,
    // so the last column is kMapWidth - 1, and a margin of 0 still lies on the picture.
    const double margin = std::min({f.CenterX - r, kMapWidth - 1 - f.CenterX - r, f.CenterY - r,
                                    kMapHeight - 1 - f.CenterY - r});
    EXPECT_GE(margin, 0) << "face " << i + 1;
    if (margin < closest) closest = margin, closestFace = i + 1;
  }
  EXPECT_EQ(closestFace, 1);
  // Face 1 reaches 184, so its centre is 201 from the nearest edge.
  EXPECT_DOUBLE_EQ(closest, 17);
}

TEST(ClockFaces, NoTwoFacesCanTouch) {
  double closest = 1e9;
  std::pair<int, int> pair;
  for (int i = 0; i < kClockFaceCount; ++i)
    for (int j = i + 1; j < kClockFaceCount; ++j) {
      const TClockFace &a = ClockFaces[i], &b = ClockFaces[j];
      // The distance between the centres less both reaches, so hands pointing at each other are
      // covered too. Faces 9 and 10 reach 72 and 51, so a gap of about 64 puts their centres about
      // 187 apart.
      const double gap =
          std::hypot(a.CenterX - b.CenterX, a.CenterY - b.CenterY) - FaceReach(a) - FaceReach(b);
      EXPECT_GT(gap, 0) << "faces " << i + 1 << " and " << j + 1;
      if (gap < closest) closest = gap, pair = {i + 1, j + 1};
    }
  EXPECT_EQ(pair, std::make_pair(9, 10));
  EXPECT_NEAR(closest, 64, 1);
}

TEST(ClockFaces, ColoursAndHandsAsPainted) {
  int black = 0, seconds = 0, tails = 0;
  for (const TClockFace& f : ClockFaces) {
    EXPECT_TRUE(f.HandColor == kWhite || f.HandColor == kBlack);
    black += f.HandColor == kBlack;
    seconds += f.SecondLength != 0;
    tails += f.HandTail != 0;
    EXPECT_LT(f.HourLength, f.MinuteLength);
    EXPECT_LE(f.SecondWidth, f.HandWidth);
    EXPECT_LE(f.HandTail, 0);
    EXPECT_LE(f.SecondTail, 0);
  }
  // Fixed totals catch a table edit that still keeps the rules checked face by face above.
  EXPECT_EQ(black, 7);
  EXPECT_EQ(seconds, 15);
  EXPECT_EQ(tails, 15);
}

}  // namespace
