#include "saver/run_lock.h"

#include <windows.h>

namespace {
// Local\: one lock per session, as the screen-saver mark and the desktop are.
constexpr char kLockName[] = "Local\\Horalux full-screen run";
}  // namespace

FullScreenRunLock::FullScreenRunLock() : mutex_(CreateMutexA(nullptr, FALSE, kLockName)) {
  if (!mutex_) return;
  // Ownership, not existence, tells whether a run holds it: a run that
  // crashed leaves it abandoned, which the next run takes over.
  switch (WaitForSingleObject(mutex_.get(), 0)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: owned_ = true; break;
    case WAIT_TIMEOUT: taken_ = false; break;
    default: break;
  }
}

FullScreenRunLock::~FullScreenRunLock() {
  if (owned_) ReleaseMutex(mutex_.get());
}
