/*
 * Checks that speed::Clamp brings stored 32-bit numbers into 0 to 5, that speed::Text names those
 * six positions and returns null just outside them, and that the default is itself a valid
 * position.
 */
#include "settings/speed.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

struct ClampCase {
  int32_t stored;
  int position;
};

class SpeedClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(SpeedClamp, BringsStoredValueIntoRange) {
  EXPECT_EQ(speed::Clamp(GetParam().stored), GetParam().position);
}

// -1 and 6 are the nearest values outside the range; the INT32 extremes would catch arithmetic
// that overflows before comparing.
INSTANTIATE_TEST_SUITE_P(Values, SpeedClamp,
                         ::testing::Values(ClampCase{INT32_MIN, 0}, ClampCase{-3, 0},
                                           ClampCase{-1, 0}, ClampCase{0, 0}, ClampCase{1, 1},
                                           ClampCase{3, 3}, ClampCase{5, 5}, ClampCase{6, 5},
                                           ClampCase{9, 5}, ClampCase{INT32_MAX, 5}));

TEST(SpeedText, NamesEveryPositionInOrder) {
  const char* expected[] = {"Extremely slow", "Very slow", "Slow",
                            "Fast",           "Very fast", "Extremely fast"};
  // The position indexes the array directly, so widening the range needs a matching text above.
  for (int p = speed::kMin; p <= speed::kMax; ++p) {
    ASSERT_NE(speed::Text(p), nullptr) << p;
    EXPECT_EQ(std::string(speed::Text(p)), expected[p]) << p;
  }
}

TEST(SpeedText, NoTextOutsideTheRange) {
  EXPECT_EQ(speed::Text(-1), nullptr);
  EXPECT_EQ(speed::Text(6), nullptr);
  EXPECT_EQ(speed::Text(INT_MIN), nullptr);
}

TEST(SpeedDefault, IsVeryFastInsideTheRange) {
  EXPECT_EQ(speed::Clamp(speed::kDefault), speed::kDefault);
  EXPECT_EQ(std::string(speed::Text(speed::kDefault)), "Very fast");
}

}  // namespace
