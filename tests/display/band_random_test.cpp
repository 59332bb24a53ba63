// The generator that picks the band's start.
#include "display/band_random.h"

#include <gtest/gtest.h>

#include <vector>

#include "display/clock_faces.h"

namespace {

// Draws pairs from one generator, a map column and then a direction of 0 or 1, and checks their
// ranges, their balance and that the same seed repeats the sequence.
constexpr int W = kMapWidth;

TEST(BandRandom, DrawsStayInRangeAndRepeatPerSeed) {
  BandRandom random;
  random.Seed(12345);
  std::vector<int> first;
  int directions[2] = {0, 0};
  for (int i = 0; i < 2000; ++i) {
    const int left = random.Below(W);
    ASSERT_GE(left, 0);
    ASSERT_LT(left, W);
    first.push_back(left);
    const int d = random.Below(2);
    ASSERT_TRUE(d == 0 || d == 1);
    ++directions[d];
  }
  // Both ways come up about equally often.
  EXPECT_GT(directions[0], 850);
  EXPECT_GT(directions[1], 850);
  random.Seed(12345);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(random.Below(W), first[i]);
    // Drawn and dropped, so that this run makes the same calls in the same order as the first one.
    random.Below(2);
  }
  random.Seed(12346);
  std::vector<int> other;
  for (int i = 0; i < 5; ++i) other.push_back(random.Below(W)), random.Below(2);
  EXPECT_NE(other, std::vector<int>(first.begin(), first.begin() + 5));
}

}  // namespace
