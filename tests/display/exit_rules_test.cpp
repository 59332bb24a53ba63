// When mouse movement ends the saver.
#include "display/exit_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseMoves, SixthMoveBetweenResetsCloses) {
  int count = 0;
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(CountMouseMove(count)) << "move " << i;
  count = 0;  // the reset timer
  for (int i = 1; i <= 5; ++i)
    EXPECT_FALSE(CountMouseMove(count)) << "move " << i << " after reset";
  EXPECT_TRUE(CountMouseMove(count));
  EXPECT_TRUE(CountMouseMove(count));
}

}  // namespace
