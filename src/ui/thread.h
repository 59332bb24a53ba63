// A thread object: the body runs on its own thread, Synchronize hands a call
// to the GUI thread and waits for it, and the object may free itself when the
// body ends.
//
// Synchronize hands its call to the thread that built the object (the GUI
// thread): each such thread gets a message-only window, reached with
// SendMessage, so any message retrieval there (even a plain GetMessage loop,
// or a wait that handles sent messages) runs the call.
//
// Thread objects are made only by Thread::Create and Thread::CreateFreeing,
// which build the whole object first and only then start the OS thread, so
// the virtual body never runs on a half-built object. Every constructor of
// a thread class takes a Thread::Key first and passes it down; only the
// factories can make one, so no thread object is built any other way.
#pragma once
#include <windows.h>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

#include "ui/handle.h"

namespace ui {

class Thread {
 public:
  class Key {
    friend class Thread;
    Key() {}
  };

  // Builds a T from the arguments (after the key), then starts its body.
  // The caller owns it; freeing it stops the body and waits for it. T must
  // not free itself.
  template <typename T, typename... Args>
  static std::unique_ptr<T> Create(Args&&... args) {
    std::unique_ptr<T> t(new T(Key(), std::forward<Args>(args)...));
    if (t->FreeOnTerminate()) throw std::logic_error("a thread that frees itself has no owner");
    t->Start();
    return t;
  }
  // The same for a T that frees itself when its body ends (FreeOnTerminate
  // set by its constructor, or here). The pointer holds until then.
  template <typename T, typename... Args>
  static T* CreateFreeing(Args&&... args) {
    std::unique_ptr<T> t(new T(Key(), std::forward<Args>(args)...));
    t->SetFreeOnTerminate(true);
    t->Start();
    return t.release();
  }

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
  explicit Thread(Key);

  virtual void Execute() = 0;
  // Runs on the thread after the body, before any self-deletion.
  virtual void DoTerminate() {}

  // Runs method on the owner thread and returns when it has run; an
  // exception it throws is thrown again here. On the owner thread itself it
  // simply calls; once the owner thread has ended, the call is skipped.
  void Synchronize(const std::function<void()>& method);

 private:
  static unsigned __stdcall Entry(void* self);
  // Starts the OS thread on the finished object; throws if it cannot.
  void Start();

  UniqueKernelHandle handle_;
  DWORD threadId_ = 0;
  DWORD ownerThread_ = 0;
  HWND syncWindow_ = nullptr;  // owned by the owner thread
  std::atomic<bool> terminated_{false};
  std::atomic<bool> freeOnTerminate_{false};
  std::atomic<bool> finished_{false};
  std::exception_ptr fatal_;
};

}  // namespace ui
