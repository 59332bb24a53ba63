// The band's scale for a monitor's density: which scale, the map's size at
// it, and the drift that keeps the designed speed in whole pixels.
#include "display/band_scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BandScale, DensitiesGiveTheNearestScaleStep) {
  struct {
    int dpi, quarters;
  } cases[] = {
      {96, 4},  {72, 4},  {107, 4},  {108, 5},  {120, 5},  {144, 6},  {168, 7},
      {192, 8}, {216, 9}, {240, 10}, {288, 12}, {384, 16}, {480, 16}, {0, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleForDpi(c.dpi).Quarters, c.quarters) << c.dpi;
}

TEST(BandScale, MapSizeIsTheTwiceSizeMapAtQuartersEighths) {
  struct {
    int quarters, width, height;
  } cases[] = {
      {4, 5006, 1200},  // the 1:1 map itself
      {5, 6258, 1500},  // 6257.5 rounded up, as libjpeg does
      {6, 7509, 1800}, {7, 8761, 2100}, {8, 10012, 2400}, {16, 20024, 4800},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapWidthAt({c.quarters}), c.width) << c.quarters;
    EXPECT_EQ(MapHeightAt({c.quarters}), c.height) << c.quarters;
  }
}

TEST(BandScale, DriftKeepsTheDesignedSpeedInEvenWholeSteps) {
  EXPECT_EQ(DriftAt({4}).Pixels, 1);
  EXPECT_EQ(DriftAt({4}).IntervalMs, 100u);
  EXPECT_EQ(DriftAt({8}).Pixels, 2);
  EXPECT_EQ(DriftAt({8}).IntervalMs, 100u);
  EXPECT_EQ(DriftAt({6}).Pixels, 1);
  EXPECT_EQ(DriftAt({6}).IntervalMs, 67u);
  for (int q = BandScale::kOne; q <= BandScale::kMost; ++q) {
    const BandDrift d = DriftAt({q});
    const double perSecond = d.Pixels * 1000.0 / d.IntervalMs, wanted = 10.0 * q / 4;
    EXPECT_NEAR(perSecond, wanted, wanted * 0.01) << q;
    // Not faster than the 20 steps a second a screen can show smoothly.
    EXPECT_GE(d.IntervalMs, 50u) << q;
  }
}

}  // namespace
