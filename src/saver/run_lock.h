// One full-screen run per desktop session: the run holds a named mutex of
// the session's namespace from its start until its forms are freed.
#pragma once
#include "ui/handle.h"

class FullScreenRunLock {
 public:
  // Takes the lock unless another run of this session holds it.
  FullScreenRunLock();
  ~FullScreenRunLock();
  FullScreenRunLock(const FullScreenRunLock&) = delete;
  FullScreenRunLock& operator=(const FullScreenRunLock&) = delete;

  // False only when another run holds the lock. A lock that cannot be made
  // at all does not keep the saver from running.
  bool Taken() const { return taken_; }

 private:
  ui::UniqueKernelHandle mutex_;
  bool owned_ = false;
  bool taken_ = true;
};
