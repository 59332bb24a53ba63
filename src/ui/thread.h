// A thread object: the body runs on its own thread, Synchronize hands a call
// to the GUI thread and waits for it, and the object may free itself when the
// body ends.
//
// Synchronize hands its call to the thread that built the object (the GUI
// thread): each such thread gets a message-only window, reached with
// SendMessage, so any message retrieval there (even a plain GetMessage loop,
// or a wait that handles sent messages) runs the call.
//
// The OS thread is created by the constructor but holds at a gate until the
// whole object is built: the most derived constructor takes a ThreadGate as
// its defaulted last argument and passes it down. That temporary lives until
// the end of the expression that creates the object, after every constructor
// has run, and opens the gate when it dies. So the virtual body never runs on
// a half-built object.
#pragma once
#include <windows.h>

#include <atomic>
#include <exception>
#include <functional>

#include "ui/handle.h"

namespace ui {

class Thread;

class ThreadGate {
 public:
  ThreadGate() = default;
  ~ThreadGate();
  ThreadGate(const ThreadGate&) = delete;
  ThreadGate& operator=(const ThreadGate&) = delete;

 private:
  friend class Thread;
  Thread* thread_ = nullptr;
};

class Thread {
 public:
  virtual ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Asks the body to stop; does not wait. With FreeOnTerminate the object
  // may be gone as soon as the body notices, so touch it no more.
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }

  // Set before the body ends (e.g. in the constructor): the object then
  // deletes itself on its own thread once the body has returned.
  bool FreeOnTerminate() const { return freeOnTerminate_; }
  void SetFreeOnTerminate(bool v) { freeOnTerminate_ = v; }

  HANDLE Handle() const { return handle_.get(); }
  DWORD ThreadID() const { return threadId_; }
  bool Finished() const { return finished_; }
  // The exception that ended the body, if any.
  std::exception_ptr FatalException() const { return fatal_; }

  // Waits until the body has ended; on the GUI thread it keeps handling
  // synchronised calls meanwhile. Not for threads that free themselves.
  void WaitFor();

  // The thread that built the object, which Synchronize hands calls to.
  DWORD OwnerThreadID() const { return ownerThread_; }

 protected:
  explicit Thread(ThreadGate& gate);

  virtual void Execute() = 0;
  // Runs on the thread after the body, before any self-deletion.
  virtual void DoTerminate() {}

  // Runs method on the owner thread and returns when it has run; an
  // exception it throws is thrown again here. On the owner thread itself it
  // simply calls; once the owner thread has ended, the call is skipped.
  void Synchronize(const std::function<void()>& method);

 private:
  friend class ThreadGate;
  static unsigned __stdcall Entry(void* self);
  void Open();

  UniqueKernelHandle handle_;
  UniqueKernelHandle startEvent_;
  DWORD threadId_ = 0;
  DWORD ownerThread_ = 0;
  HWND syncWindow_ = nullptr;  // owned by the owner thread
  ThreadGate* gate_ = nullptr;
  bool started_ = false;    // touched by the creating thread only
  bool abandoned_ = false;  // construction failed: the body must not run
  std::atomic<bool> terminated_{false};
  std::atomic<bool> freeOnTerminate_{false};
  std::atomic<bool> finished_{false};
  std::exception_ptr fatal_;
};

}  // namespace ui
