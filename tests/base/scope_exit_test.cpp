// The scope guard: the action runs once on every way out unless released,
// the error of the body is the one that leaves, and only an action that
// cannot throw makes a guard.
#include "base/scope_exit.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>

namespace {

TEST(ScopeExit, RunsOnceOnEveryWayOut) {
  int runs = 0;
  {
    base::ScopeExit done([&]() noexcept { ++runs; });
  }
  EXPECT_EQ(runs, 1);
  EXPECT_THROW(
      {
        base::ScopeExit done([&]() noexcept { ++runs; });
        throw std::runtime_error("body");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 2);
}

TEST(ScopeExit, TheBodysErrorLeavesAfterTheAction) {
  bool ran = false;
  try {
    base::ScopeExit done([&]() noexcept { ran = true; });
    throw std::runtime_error("body");
  } catch (const std::exception& e) {
    EXPECT_TRUE(ran);
    EXPECT_EQ(std::string(e.what()), "body");
  }
}

TEST(ScopeExit, AReleasedGuardRunsNothingOnAnyWayOut) {
  int runs = 0;
  {
    base::ScopeExit done([&]() noexcept { ++runs; });
    done.release();
  }
  EXPECT_THROW(
      {
        base::ScopeExit done([&]() noexcept { ++runs; });
        done.release();
        throw std::runtime_error("body");
      },
      std::runtime_error);
  EXPECT_EQ(runs, 0);
}

// A throwing action would have to throw from the destructor or be dropped;
// such a guard is not made, and the guard's end cannot throw.
TEST(ScopeExit, OnlyAnActionThatCannotThrowMakesAGuard) {
  auto quiet = []() noexcept {};
  auto throwing = [] { throw std::logic_error("action"); };
  using Quiet = decltype(quiet);
  using Throwing = decltype(throwing);
  EXPECT_TRUE((std::is_constructible_v<base::ScopeExit<Quiet>, Quiet>));
  EXPECT_FALSE((std::is_constructible_v<base::ScopeExit<Throwing>, Throwing>));
  EXPECT_TRUE(std::is_nothrow_destructible_v<base::ScopeExit<Quiet>>);
}

}  // namespace
