// Runs an action when the scope ends, whether it ends normally or by an
// exception: the "finally" of a block, unless release() called it off.
//
// The action runs in a destructor, where an exception has nowhere sound to
// go: thrown while another is on its way it ends the process, and dropped it
// hides a failure. So only a callable that cannot throw (a lambda marked
// noexcept) makes a guard, and the guard's end never throws; a step that can
// fail belongs in the body of the scope, not in its clean-up. An action that
// throws in spite of its noexcept ends the process, as any noexcept function
// does.
#pragma once
#include <type_traits>
#include <utility>

namespace base {

template <typename F>
class ScopeExit {
 public:
  template <typename G, typename = std::enable_if_t<std::is_constructible_v<F, G&&> &&
                                                    std::is_nothrow_invocable_v<F&>>>
  explicit ScopeExit(G&& action) : action_(std::forward<G>(action)) {}
  ~ScopeExit() noexcept {
    if (armed_) action_();
  }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

  // The scope went as it should: the action is not run.
  void release() noexcept { armed_ = false; }

 private:
  F action_;
  bool armed_ = true;
};

template <typename F>
ScopeExit(F) -> ScopeExit<F>;

}  // namespace base
