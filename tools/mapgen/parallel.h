// Runs a per-row job on all cores. Rows are independent, so the result does
// not depend on how many threads there are or in which order they run.
#pragma once
#include <algorithm>
#include <atomic>
#include <thread>

#include "base/worker_threads.h"

namespace mapgen {

template <class F>
void ParallelRows(int rows, F&& job) {
  const unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
  std::atomic<int> next{0};
  base::RunOnThreads(int(n), [&]() noexcept {
    for (int y; (y = next.fetch_add(1)) < rows;) job(y);
  });
}

}  // namespace mapgen
