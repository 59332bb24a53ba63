// The scope guard: the action runs once on every way out, and an error
// already on its way is the one that leaves.
#include "base/scope_exit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(ScopeExit, RunsOnceOnEveryWayOut) {
  int runs = 0;
  {
    base::ScopeExit done([&] { ++runs; });
  }
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(
      {
        base::ScopeExit done([&] { ++runs; });
        throw std::runtime_error("body");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 2);
}

TEST(ScopeExit, TheBodysErrorWinsAndTheActionsOwnGoesOnAlone) {
  auto failing = [] { throw std::logic_error("action"); };
  try {
    base::ScopeExit done(failing);
    throw std::runtime_error("body");
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "body");
  }
  EXPECT_THROW({ base::ScopeExit done(failing); }, std::logic_error);
}

}  // namespace
