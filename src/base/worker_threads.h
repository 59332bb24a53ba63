// The one way platform-free code runs work on several threads: the calling
// thread and up to threads - 1 more run the same work at once, and the call
// returns only when every one of them has returned, on every way out. The
// work takes its shares from a queue of its own, so that a thread the system
// cannot start leaves its share to the others and fewer threads do the same
// work. The work must not throw (it is noexcept): a failure of a share is
// the work's to keep and hand on after the call.
//
// The Windows tree's threads with a GUI owner are ui::Thread's (ui/thread.h);
// this is for a burst of computing that ends before the call returns.
#pragma once
#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/scope_exit.h"

namespace base {

template <typename Work>
void RunOnThreads(int threads, Work&& work) {
  static_assert(std::is_nothrow_invocable_v<Work&>, "the work hands its failures on itself");
  std::vector<std::thread> helpers;
  helpers.reserve(size_t(std::max(threads - 1, 0)));
  const ScopeExit join([&helpers]() noexcept {
    for (std::thread& t : helpers) t.join();
  });
  for (int i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back(std::ref(work));
    } catch (const std::system_error&) {
      break;  // fewer threads: the ones there take the shares
    }
  }
  work();
}

}  // namespace base
