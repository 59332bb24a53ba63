// The screen copy of a move against a plain rendering: a screen showing the
// pictures where they stood, with the copy applied (what src showed lands
// on dst; src less dst is repainted by the window system), differs from the
// rendering of where they stand now only in what the plan repaints.
#include "base/scroll_copy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Differs from every value Render gives a picture here: the pictures of a case have 1 or 2 from
// bit 20 up, and those above them start at 0xF00000. An equal value would let a stale pixel pass
// as right.
constexpr uint32_t kBackground = 0xAAAAAA;

bool In(const px::Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

px::Rect Shift(px::Rect r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// The pictures at places, each showing its own pattern from its top-left
// corner, the pictures above them (that stay) on top.
std::vector<uint32_t> Render(const px::Rect& client, const std::vector<px::Rect>& places,
                             const std::vector<px::Rect>& above) {
  std::vector<uint32_t> screen(size_t(client.Width() * client.Height()), kBackground);
  for (int y = client.top; y < client.bottom; ++y)
    for (int x = client.left; x < client.right; ++x) {
      uint32_t& v = screen[size_t((y - client.top) * client.Width() + x - client.left)];
      // Later pictures overwrite earlier ones. The value holds the picture's number and the offset
      // from its corner, ten bits each way, so being off by one pixel shows: screen column 45 has
      // offset 5 in a picture at 40, and 6 once the picture stands at 39.
      for (size_t i = 0; i < places.size(); ++i)
        if (In(places[i], x, y))
          v = uint32_t(i + 1) << 20 | uint32_t(x - places[i].left) << 10 |
              uint32_t(y - places[i].top);
      for (size_t i = 0; i < above.size(); ++i)
        if (In(above[i], x, y)) v = 0xF00000u + uint32_t(i);
    }
  return screen;
}

TEST(ScrollCopy, LeavesToRepaintEveryPixelTheCopyDoesNotGetRight) {
  // At the origin, because the copy and the comparison below index the screen by y * w + x without
  // taking off the client's corner.
  const px::Rect client{0, 0, 60, 30};
  const struct {
    const char* name;
    std::vector<px::Rect> from;
    px::Step step;
    std::vector<px::Rect> above;
    bool copies;
    bool onlyTheStrip;  // nothing to repaint but what the copy uncovers
  } cases[] = {
      {"band moving left, rows bare below",
       {{-10, 0, 40, 20}, {40, 0, 90, 20}},
       {-1, 0},
       {},
       true,
       true},
      {"band moving right", {{-10, 0, 40, 20}, {40, 0, 90, 20}}, {2, 0}, {}, true, true},
      {"seam on screen, moving by the largest step",
       {{-30, 0, 20, 30}, {20, 0, 70, 30}},
       {-8, 0},
       {},
       true,
       true},
      {"one picture moving down inside", {{10, 5, 30, 15}}, {0, 3}, {}, true, true},
      {"one picture moving up across the top", {{5, -4, 50, 10}}, {0, -2}, {}, true, true},
      {"a text line above the band",
       {{-10, 0, 40, 20}, {40, 0, 90, 20}},
       {-1, 0},
       {{5, 8, 30, 12}},
       true,
       false},
      {"a text line above, beyond the band",
       {{-10, 0, 40, 20}, {40, 0, 90, 20}},
       {-1, 0},
       {{5, 24, 30, 28}},
       true,
       true},
      {"pictures not side by side", {{0, 0, 20, 20}, {30, 0, 50, 20}}, {-1, 0}, {}, false, false},
      {"pictures on top of each other",
       {{0, 0, 20, 20}, {10, 5, 40, 15}},
       {1, 0},
       {},
       false,
       false},
      {"nothing of them on screen", {{70, 0, 90, 20}}, {-1, 0}, {}, false, false},
      {"leaving the screen whole", {{58, 0, 80, 10}}, {3, 0}, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<px::Move> moves;
    std::vector<px::Rect> to;
    for (const px::Rect& f : c.from) {
      moves.push_back(px::Move{f, Shift(f, c.step.dx, c.step.dy)});
      to.push_back(moves.back().to);
      ASSERT_TRUE(px::MovedBy(moves.back(), c.step));
    }
    px::ScrollCopy copy;
    std::vector<px::Rect> scratch;
    const bool copies =
        px::PlanScrollCopy(moves.data(), moves.size(), c.step, client, copy, scratch);
    ASSERT_EQ(copies, c.copies);
    if (!copies) continue;
    // Pictures above stay, yet the copy drags their pixels along. The line {5, 8, 30, 12} at step
    // -1 lands on columns 4 to 28, so in its rows column 4 shows stale text and column 29 lacks
    // it. This has to follow the plan, which fills copy.
    for (const px::Rect& a : c.above) px::AddCopiedOver(a, c.step, copy);
    EXPECT_EQ(copy.dst, Shift(copy.src, c.step.dx, c.step.dy));
    // Both ends must lie within the client, which also keeps the indexes of the copy loop inside
    // the screen.
    EXPECT_EQ(px::Intersection(copy.src, client), copy.src);
    EXPECT_EQ(px::Intersection(copy.dst, client), copy.dst);
    EXPECT_EQ(copy.clip, px::Bounds(copy.src, copy.dst));

    const std::vector<uint32_t> before = Render(client, c.from, c.above);
    const std::vector<uint32_t> after = Render(client, to, c.above);
    std::vector<uint32_t> screen = before;
    const int w = client.Width();
    // Reads from before, not from screen, since src and dst can overlap: at step {2, 0} column 4
    // would otherwise take column 2 after that had been overwritten from column 0.
    for (int y = copy.dst.top; y < copy.dst.bottom; ++y)
      for (int x = copy.dst.left; x < copy.dst.right; ++x)
        screen[size_t(y * w + x)] = before[size_t((y - c.step.dy) * w + x - c.step.dx)];
    bool extra = false;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) {
        // What src leaves bare is repainted by the window system, so it may hold anything here.
        // With src {10, 5, 30, 15} and step {0, 3} that is rows 5 to 7.
        const bool uncovered = In(copy.src, x, y) && !In(copy.dst, x, y);
        bool repainted = false;
        for (const px::Rect& r : copy.repaint) repainted = repainted || In(r, x, y);
        ASSERT_TRUE(uncovered || repainted || screen[size_t(y * w + x)] == after[size_t(y * w + x)])
            << "stale pixel " << x << "," << y;
        extra = extra || (repainted && !uncovered);
      }
    // Checked both ways: repainting beyond the strip fails the cases marked true, and those marked
    // false must repaint something beyond it.
    EXPECT_EQ(!extra, c.onlyTheStrip);
  }
}

TEST(ScrollCopy, OnlyShortStraightMovesOfTheSameStepCopy) {
  EXPECT_TRUE(px::ShortStraight({-1, 0}, 8));
  EXPECT_TRUE(px::ShortStraight({0, 8}, 8));
  EXPECT_FALSE(px::ShortStraight({0, 0}, 8));
  EXPECT_FALSE(px::ShortStraight({1, 1}, 8));   // slanted
  EXPECT_FALSE(px::ShortStraight({-9, 0}, 8));  // a jump
  const px::Rect r{0, 0, 10, 4};
  // A move must be shorter than the picture: one 2 wide moved by 2 shares no column with its old
  // place, one 3 wide still shares column 2.
  const struct {
    px::Move move;
    bool by;  // moved by {2, 0}
  } cases[] = {
      {{r, Shift(r, 2, 0)}, true},           {{r, Shift(r, 3, 0)}, false},  // another step
      {{r, {2, 0, 13, 4}}, false},                                          // resized
      {{{0, 0, 2, 4}, {2, 0, 4, 4}}, false},                                // by its whole width
      {{{0, 0, 3, 4}, {2, 0, 5, 4}}, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(px::MovedBy(cases[i].move, {2, 0}), cases[i].by) << "case " << i;
}

TEST(ScrollCopy, OldPlacesFillTheAreaOnlyApartAndWhole) {
  // This is 5000 pixels. Clipped to it, the first case holds 60 and 40 columns of 50 rows, 5000 in
  // all; with column 60 bare the sum is 4950, with column 59 doubled 5050.
  const px::Rect area{0, 0, 100, 50};
  const struct {
    std::vector<px::Rect> from;
    bool fill;
  } cases[] = {
      {{{-20, -5, 60, 60}, {60, -5, 140, 60}}, true},  // the band over the window
      {{{0, 0, 100, 50}}, true},
      {{{-20, 0, 60, 50}, {61, 0, 140, 50}}, false},  // a column between
      {{{-20, 0, 60, 50}, {59, 0, 140, 50}}, false},  // overlapping: counted twice
      {{{0, 0, 100, 49}}, false},
      {{}, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<px::Move> moves;
    // The new places do not decide: the picture {0, 0, 100, 50} moves one to the left and leaves
    // column 99 bare, yet its case expects true.
    for (const px::Rect& f : cases[i].from) moves.push_back(px::Move{f, Shift(f, -1, 0)});
    EXPECT_EQ(px::OldPlacesFill(moves.data(), moves.size(), area), cases[i].fill) << "case " << i;
  }
}

}  // namespace
