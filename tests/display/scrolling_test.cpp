// The band's scrolling step and the map's vertical place.
#include "display/scrolling.h"

#include <gtest/gtest.h>

#include <set>

#include "display/clock_faces.h"

namespace {

constexpr int W = kMapWidth;

struct StepCase {
  int direction;
  int img1Before, img2Before;
  WrapRule rule;
  int img1After, img2After;
};

TEST(Scrolling, WorkedExamplesBothWays) {
  const StepCase cases[] = {
      // moving right
      {1, 5004, -2, WrapRule::B, 5005, -1},
      {1, 5005, -1, WrapRule::B, 5006, 0},
      {1, 5006, 0, WrapRule::D, -5006, 0},  // jump tick: img2 kept
      {1, -5006, 0, WrapRule::A, -5005, 1},
      {1, -1, 5005, WrapRule::A, 0, 5006},
      {1, 0, 5006, WrapRule::B, 1, -5005},
      // moving left
      {0, 1, -5005, WrapRule::A, 0, 5006},
      {0, 0, 5006, WrapRule::A, -1, 5005},
      {0, -5005, 1, WrapRule::A, -5006, 0},
      {0, -5006, 0, WrapRule::C, -1, 0},  // jump tick: img2 kept
      {0, -1, 0, WrapRule::A, -2, 5004},
      // any direction but 1 moves left
      {2, 10, -4996, WrapRule::B, 9, -4997},
      {-1, 0, 5006, WrapRule::A, -1, 5005},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " from " << c.img1Before);
    const BandStep s = ScrollBand(c.img1Before, c.img2Before, c.direction, W);
    EXPECT_EQ(s.Rule, c.rule);
    EXPECT_EQ(s.Img1Left, c.img1After);
    EXPECT_EQ(s.Img2Left, c.img2After);
  }
}

// A whole cycle: the invariant holds on every tick but the one jump tick,
// and the band returns to where it started.
TEST(Scrolling, FullCyclesKeepTheBandClosed) {
  struct { int direction, start, ticks; } cycles[] = {{0, -1, W}, {1, 0, 2 * W + 1}};
  for (const auto& c : cycles) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction);
    int img1 = c.start, img2 = c.start + W, jumps = 0;
    std::set<int> seen;
    for (int t = 0; t < c.ticks; ++t) {
      const BandStep s = ScrollBand(img1, img2, c.direction, W);
      const bool jump = s.Rule == WrapRule::C || s.Rule == WrapRule::D;
      if (jump) {
        ++jumps;
        EXPECT_EQ(s.Img2Left, img2);
      } else {
        ASSERT_GE(s.Img1Left, -W);
        ASSERT_LE(s.Img1Left, W);
        ASSERT_EQ(s.Img2Left, s.Img1Left <= 0 ? s.Img1Left + W : s.Img1Left - W) << "tick " << t;
      }
      img1 = s.Img1Left;
      img2 = s.Img2Left;
      seen.insert(img1);
    }
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(img1, c.start);
    EXPECT_EQ(static_cast<int>(seen.size()), c.ticks);
  }
}

TEST(Scrolling, MapIsCentredWithTruncatedHalves) {
  struct { int panel, picture, top; } cases[] = {
      {1080, 1200, -60},
      {1081, 1200, -60},  // not (1081 - 1200) / 2 = -59
      {1200, 1200, 0},
      {1600, 1200, 200},
      {1441, 1199, 121},
      {768, 1200, -216},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CenteredTop(c.panel, c.picture), c.top) << c.panel << " / " << c.picture;
}

// A scaled display steps several pixels at once: the same rules, and a
// whole trip round the band still closes.
TEST(Scrolling, WiderStepsKeepTheBandClosed) {
  constexpr int w = 10012;
  for (int direction : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "direction " << direction);
    int img1 = 3, img2 = 3 - w, jumps = 0;
    for (int t = 0; t < 3 * w; ++t) {
      const BandStep s = ScrollBand(img1, img2, direction, w, 2);
      if (s.Rule == WrapRule::C || s.Rule == WrapRule::D) {
        ++jumps;
        EXPECT_EQ(s.Img2Left, img2);
      } else {
        EXPECT_EQ(s.Img1Left - img1, direction == 1 ? 2 : -2);
        ASSERT_EQ(s.Img2Left, s.Img1Left <= 0 ? s.Img1Left + w : s.Img1Left - w) << "tick " << t;
      }
      img1 = s.Img1Left;
      img2 = s.Img2Left;
    }
    EXPECT_GE(jumps, 2);
  }
}

}  // namespace
