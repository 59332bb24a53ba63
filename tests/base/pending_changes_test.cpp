// The changes waiting to be painted, against a plain rendering of them:
// every pixel changed is in a part taken, a part within a cell is the box of
// what changed in that cell, large parts never overlap, and nothing is taken
// twice.
#include "base/pending_changes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr int kCell = 16, kW = 160, kH = 96;

// Pixel coverage of rectangles, clipped to the test area.
struct Mask {
  std::vector<int> count = std::vector<int>(kW * kH, 0);
  void Add(const px::Rect& r) {
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, kH); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, kW); ++x) ++count[y * kW + x];
  }
};

bool InOneCell(const px::Rect& r) {
  return r.left >= 0 && r.top >= 0 && r.left / kCell == (r.right - 1) / kCell &&
         r.top / kCell == (r.bottom - 1) / kCell;
}

TEST(PendingChanges, PartsTakenCoverWhatChangedAndNoMore) {
  std::mt19937 random(29);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    px::PendingChanges pending(kCell);
    std::vector<px::Rect> added;
    // Mostly strokes' pieces within a cell, some larger, now and then many
    // more large ones than are kept apart.
    const int n = round % 10 == 9 ? int(px::PendingChanges::kMaxParts) * 2 : int(random() % 40);
    for (int i = 0; i < n; ++i) {
      const bool small = random() % 3 != 0;
      const int w = 1 + int(random() % (small ? 6 : 50)), h = 1 + int(random() % (small ? 6 : 40));
      const int x = int(random() % (kW - w)), y = int(random() % (kH - h));
      px::Rect r{x, y, x + w, y + h};
      if (small) {  // within its cell
        r.right = std::min(r.right, (x / kCell + 1) * kCell);
        r.bottom = std::min(r.bottom, (y / kCell + 1) * kCell);
      }
      added.push_back(r);
      pending.Add(r);
    }
    const std::vector<px::Rect> taken = pending.Take();
    Mask changed, covered;
    for (const px::Rect& r : added) changed.Add(r);
    for (const px::Rect& r : taken) covered.Add(r);
    for (int i = 0; i < kW * kH; ++i)
      ASSERT_TRUE(!changed.count[i] || covered.count[i]) << "pixel " << i % kW << "," << i / kW;

    std::vector<px::Rect> large;
    for (const px::Rect& r : taken) {
      ASSERT_FALSE(r.Empty());
      if (!InOneCell(r)) {
        large.push_back(r);
        continue;
      }
      // The box of what changed within that cell (larger parts never lie
      // in one cell: they only grow).
      px::Rect box;
      for (const px::Rect& a : added)
        if (InOneCell(a) && a.left / kCell == r.left / kCell && a.top / kCell == r.top / kCell)
          box = px::Bounds(box, a);
      EXPECT_EQ(box, r) << "not the box of that cell's changes";
    }
    for (size_t i = 0; i < large.size(); ++i)
      for (size_t j = 0; j < i; ++j) EXPECT_FALSE(px::Overlap(large[i], large[j]));
    EXPECT_LE(large.size(), px::PendingChanges::kMaxParts);
    EXPECT_TRUE(pending.Take().empty()) << "taken twice";
  }
}

// The rectangle arithmetic gives what Windows' calls give: an empty
// intersection is all zero, and an empty rectangle adds nothing to a union.
TEST(PendingChanges, RectanglesMeetAndJoinAsWindowsOnes) {
  struct Case {
    px::Rect a, b, both, bounds;
  };
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, {0, 0, 20, 20}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, {}, {0, 0, 20, 10}},  // touching only
      {{0, 0, 10, 10}, {3, 3, 3, 8}, {}, {0, 0, 10, 10}},     // an empty one
      {{-5, -5, 0, 0}, {-10, -2, -4, 7}, {-5, -2, -4, 0}, {-10, -5, 0, 7}},
      {{4, 4, 4, 4}, {7, 7, 7, 9}, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(px::Intersection(c.a, c.b), c.both);
    EXPECT_EQ(px::Intersection(c.b, c.a), c.both);
    EXPECT_EQ(px::Bounds(c.a, c.b), c.bounds);
    EXPECT_EQ(px::Bounds(c.b, c.a), c.bounds);
  }
}

}  // namespace
