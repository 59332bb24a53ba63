// The difference of rectangles against a plain pixel mask: exactly the
// pixels of the rectangle no hole covers, in pieces that do not overlap.
#include "base/rect_difference.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

constexpr int kW = 40, kH = 30;

bool In(const px::Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

px::Rect RandomRect(std::mt19937& random) {
  // Now and then empty or reaching past the test area.
  const int l = int(random() % (kW + 10)) - 5, t = int(random() % (kH + 10)) - 5;
  return px::Rect{l, t, l + int(random() % 25) - 2, t + int(random() % 20) - 2};
}

void ExpectDifference(const px::Rect& from, const std::vector<px::Rect>& holes) {
  const px::Rect before{-100, -100, -99, -99};
  std::vector<px::Rect> out{before};  // what was there stays
  px::AppendDifference(from, holes.data(), holes.size(), out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], before);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_FALSE(out[i].Empty());
  for (int y = -6; y < kH + 26; ++y)
    for (int x = -6; x < kW + 26; ++x) {
      bool wanted = In(from, x, y);
      for (const px::Rect& h : holes) wanted = wanted && !In(h, x, y);
      int count = 0;
      for (size_t i = 1; i < out.size(); ++i) count += In(out[i], x, y);
      ASSERT_EQ(count, wanted ? 1 : 0) << "pixel " << x << "," << y;
    }
}

TEST(RectDifference, IsThePixelsNoHoleCoversOnce) {
  const std::vector<std::pair<px::Rect, std::vector<px::Rect>>> cases = {
      {{0, 0, 10, 10}, {}},
      {{0, 0, 10, 10}, {{0, 0, 10, 10}}},                           // covered exactly
      {{0, 0, 10, 10}, {{-5, -5, 20, 20}}},                         // covered with room
      {{0, 0, 10, 10}, {{3, 3, 6, 6}}},                             // a hole inside: a frame
      {{0, 0, 10, 10}, {{0, 0, 10, 4}, {0, 6, 10, 10}}},            // a band left
      {{0, 0, 10, 10}, {{10, 0, 20, 10}}},                          // only touching
      {{0, 0, 10, 10}, {{5, 5, 5, 9}}},                             // an empty hole
      {{0, 0, 0, 10}, {{1, 1, 2, 2}}},                              // nothing to take from
      {{0, 0, 30, 4}, {{2, 0, 3, 4}, {6, 1, 8, 3}, {2, 0, 3, 4}}},  // a hole twice
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "case " << i);
    ExpectDifference(cases[i].first, cases[i].second);
  }
  std::mt19937 random(5);
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    std::vector<px::Rect> holes(random() % 7);
    for (px::Rect& h : holes) h = RandomRect(random);
    ExpectDifference(RandomRect(random), holes);
  }
}

}  // namespace
