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
  struct {
    int direction, start, ticks;
  } cycles[] = {{0, -1, W}, {1, 0, 2 * W + 1}};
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
  struct {
    int panel, picture, top;
  } cases[] = {
      {1080, 1200, -60}, {1081, 1200, -60},  // not (1081 - 1200) / 2 = -59
      {1200, 1200, 0},   {1600, 1200, 200}, {1441, 1199, 121}, {768, 1200, -216},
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

// What the screen's left edge shows step by step through a wrap: as
// designed (1:1) the jump tick stands still once, and moving left the next
// step makes up for it; a scaled display's wrap is a step like any other,
// in both directions, from every start.
TEST(Scrolling, TheViewThroughAWrap) {
  struct Case {
    int width, pixels;
    Wrap wrap;
    int direction, img1;
    std::vector<int> columns;  // at the left edge after each step
  };
  const Case cases[] = {
      {5006, 1, Wrap::JumpTick, 0, -5004, {5005, 0, 0, 2, 3}},
      {5006, 1, Wrap::JumpTick, 1, 5004, {1, 0, 0, 5005, 5004}},
      {10012, 2, Wrap::Even, 0, -10008, {10010, 0, 2, 4}},
      {10012, 2, Wrap::Even, 0, -10009, {10011, 1, 3, 5}},
      {10012, 2, Wrap::Even, 1, 10008, {2, 0, 10010, 10008}},
      {10012, 2, Wrap::Even, 1, 10009, {1, 10011, 10009}},
      {7509, 1, Wrap::Even, 0, -7507, {7508, 0, 1, 2}},
      {7509, 1, Wrap::Even, 1, 7507, {1, 0, 7508, 7507}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " px, " << c.pixels << " a step, direction "
                                    << c.direction << " from " << c.img1);
    int img1 = c.img1, img2 = img1 <= 0 ? img1 + c.width : img1 - c.width;
    std::vector<int> columns;
    for (size_t i = 0; i < c.columns.size(); ++i) {
      const BandStep s = ScrollBand(img1, img2, c.direction, c.width, c.pixels, c.wrap);
      img1 = s.Img1Left;
      img2 = s.Img2Left;
      columns.push_back(ColumnAtLeftEdge(img1, img2, c.width));
    }
    EXPECT_EQ(columns, c.columns);
  }
  // Every step of an even wrap, whole trips round from every phase.
  for (int pixels : {1, 2, 3, 4}) {
    const int w = 2503 * pixels + 1;
    for (int direction : {0, 1})
      for (int phase = 0; phase < pixels; ++phase) {
        int img1 = -phase, img2 = img1 + w;
        int column = ColumnAtLeftEdge(img1, img2, w);
        for (int t = 0; t < 3 * w / pixels; ++t) {
          const BandStep s = ScrollBand(img1, img2, direction, w, pixels, Wrap::Even);
          ASSERT_EQ(s.Img2Left, s.Img1Left <= 0 ? s.Img1Left + w : s.Img1Left - w);
          const int next = ColumnAtLeftEdge(s.Img1Left, s.Img2Left, w);
          ASSERT_EQ((next - column + 2 * w) % w, direction == 1 ? w - pixels : pixels)
              << "step " << t << " at " << img1;
          img1 = s.Img1Left;
          img2 = s.Img2Left;
          column = next;
        }
      }
  }
}

}  // namespace
