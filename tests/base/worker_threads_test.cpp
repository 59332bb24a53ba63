// Work on several threads: every share is done once however many threads
// start, they run at once, and the call returns only when all have ended.
#include "base/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(RunOnThreads, DoesEveryShareOnceOnAtMostTheThreadsAskedFor) {
  for (const int threads : {-1, 0, 1, 2, 8}) {
    SCOPED_TRACE(threads);
    constexpr int kShares = 2000;
    std::vector<std::atomic<int>> done(kShares);
    std::atomic<int> next{0};
    std::mutex m;
    std::set<std::thread::id> ran;
    base::RunOnThreads(threads, [&]() noexcept {
      {
        const std::lock_guard<std::mutex> lock(m);
        ran.insert(std::this_thread::get_id());
      }
      for (int k; (k = next++) < kShares;) ++done[size_t(k)];
    });
    for (int k = 0; k < kShares; ++k) ASSERT_EQ(done[size_t(k)], 1) << "share " << k;
    EXPECT_LE(ran.size(), size_t(std::max(threads, 1)));
    if (threads <= 1) {
      EXPECT_EQ(ran, std::set<std::thread::id>{std::this_thread::get_id()});
    }
  }
}

TEST(RunOnThreads, RunsTheThreadsAtOnceAndReturnsWhenAllHaveEnded) {
  constexpr int kThreads = 4;
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> started{0}, ended{0};
  std::atomic<bool> allMet{true};
  base::RunOnThreads(kThreads, [&]() noexcept {
    // Each waits for the others: one after the other, none would get past.
    ++started;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (started < kThreads && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
    if (started < kThreads) allMet = false;
    // The helpers end well after the calling thread's own share.
    if (std::this_thread::get_id() != caller)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ++ended;
  });
  EXPECT_TRUE(allMet);
  EXPECT_EQ(ended, kThreads);
}

}  // namespace
