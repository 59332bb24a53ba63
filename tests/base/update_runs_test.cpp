// The split of an update region into paints, against a plain pixel mask:
// each paint clipped to the region (as the window system clips it) writes
// every pixel of the region exactly once and nothing else; a paint is the
// box of what its band holds of its pieces, and pieces close together share
// one.
#include "base/update_runs.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "base/rect_difference.h"

namespace {

constexpr px::UpdateSplit kSplit{64, 2, 8, 6};

bool In(const px::Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

int BandOf(int y) { return (y - (y < 0 ? kSplit.bandRows - 1 : 0)) / kSplit.bandRows; }

// A region's pieces: apart from one another, as a region's rectangles are.
std::vector<px::Rect> Region(const std::vector<px::Rect>& rects) {
  std::vector<px::Rect> pieces;
  for (const px::Rect& r : rects) {
    std::vector<px::Rect> fresh;
    px::AppendDifference(r, pieces.data(), pieces.size(), fresh);
    pieces.insert(pieces.end(), fresh.begin(), fresh.end());
  }
  return pieces;
}

void ExpectRuns(const std::vector<px::Rect>& pieces) {
  std::vector<px::Rect> runs{{1, 2, 3, 4}};  // replaced
  px::UpdateRuns(pieces, kSplit, runs);
  px::Rect box;
  for (const px::Rect& p : pieces) box = px::Bounds(box, p);
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      bool inRegion = false;
      for (const px::Rect& p : pieces) inRegion = inRegion || In(p, x, y);
      int painted = 0;
      for (const px::Rect& r : runs) painted += In(r, x, y);
      if (inRegion) {
        ASSERT_EQ(painted, 1) << "pixel " << x << "," << y;
      }
      ASSERT_LE(painted, 1) << "pixel " << x << "," << y;
    }
  for (size_t i = 0; i < runs.size(); ++i) {
    const px::Rect& r = runs[i];
    SCOPED_TRACE(testing::Message() << "run " << i);
    ASSERT_FALSE(r.Empty());
    EXPECT_EQ(BandOf(r.top), BandOf(r.bottom - 1));  // within one band
    // No larger than what it holds of the pieces.
    px::Rect held;
    for (const px::Rect& p : pieces) held = px::Bounds(held, px::Intersection(p, r));
    EXPECT_EQ(held, r);
    if (i == 0) continue;
    // Bands from the top, left to right within one; pieces close together
    // in one run.
    const px::Rect& before = runs[i - 1];
    ASSERT_LE(BandOf(before.top), BandOf(r.top));
    if (BandOf(before.top) == BandOf(r.top)) {
      EXPECT_GT(r.left, before.right + kSplit.gap);
    }
  }
}

TEST(UpdateRuns, PaintEveryPixelOfTheRegionOnceAndCloseOnesTogether) {
  const std::vector<std::vector<px::Rect>> cases = {
      {},
      {{0, 0, 5, 5}},
      {{0, 0, 1, 20}},                                 // a strip across bands
      {{0, 0, 4, 4}, {10, 0, 14, 4}},                  // gap 6: together
      {{0, 0, 4, 4}, {11, 0, 15, 4}},                  // gap 7: apart
      {{0, 0, 4, 4}, {8, 6, 12, 12}, {30, 1, 32, 3}},  // joined across a band's rows
      {{-10, -13, -3, -2}, {-2, -9, 4, 3}},            // above and left of the origin
      {{5, 7, 6, 9}, {5, 8, 40, 9}, {20, 0, 21, 30}},  // overlapping ones made apart
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    ExpectRuns(Region(cases[i]));
  }
  std::mt19937 random(29);
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    // The strokes of a hand tick: many small pieces, some longer.
    std::vector<px::Rect> rects(random() % 40);
    for (px::Rect& r : rects) {
      const int x = int(random() % 120) - 10, y = int(random() % 60) - 10;
      r = px::Rect{x, y, x + 1 + int(random() % 12), y + 1 + int(random() % 10)};
    }
    ExpectRuns(Region(rects));
  }
}

TEST(UpdateRuns, FewSmallPiecesArePaintedInParts) {
  const px::Rect box{0, 0, 100, 10};  // 1000 pixels
  const std::vector<px::Rect> many(kSplit.maxPieces + 1, px::Rect{0, 0, 1, 1});
  const struct {
    std::vector<px::Rect> pieces;
    bool inParts;
  } cases[] = {
      {{}, false},
      {{{0, 0, 10, 10}}, true},                    // 100 of 1000
      {{{0, 0, 49, 10}, {99, 9, 100, 10}}, true},  // 491
      {{{0, 0, 50, 10}}, false},                   // half the box
      {{{0, 0, 100, 10}}, false},
      {many, false},  // too many
      {std::vector<px::Rect>(kSplit.maxPieces, px::Rect{0, 0, 1, 1}), true},
  };
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(px::PaintInParts(cases[i].pieces, box, kSplit), cases[i].inParts) << "case " << i;
}

}  // namespace
