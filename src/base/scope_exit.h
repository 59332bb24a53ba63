// Runs an action when the scope ends, whether it ends normally or by an
// exception: the "finally" of a block.
#pragma once
#include <exception>
#include <utility>

namespace base {

template <typename F>
class ScopeExit {
 public:
  explicit ScopeExit(F action) : action_(std::move(action)) {}
  // An exception from the action goes on when the scope ended normally.
  // While an exception is already on its way, that first error goes on and
  // the action's is dropped: two at once would end the process.
  ~ScopeExit() noexcept(false) {
    if (std::uncaught_exceptions() == unwinding_) {
      action_();
      return;
    }
    try {
      action_();
    } catch (...) {
    }
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F action_;
  int unwinding_ = std::uncaught_exceptions();
};

}  // namespace base
