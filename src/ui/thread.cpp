#include "ui/thread.h"

#include <process.h>

#include "ui/exception.h"

namespace ui {

namespace {

constexpr UINT kSyncMessage = WM_APP + 0x5C1;
constexpr char kSyncClass[] = "HoraluxThreadSync";

struct SyncCall {
  const std::function<void()>* method;
  std::exception_ptr error;
};

LRESULT CALLBACK SyncWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kSyncMessage) {
    auto* call = reinterpret_cast<SyncCall*>(lp);
    try {
      (*call->method)();
    } catch (...) {
      call->error = std::current_exception();
    }
    return 1;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// A GUI thread's receiving end, made when it builds its first thread object
// and destroyed on that thread when it ends.
struct SyncTarget {
  DWORD threadId = GetCurrentThreadId();
  UniqueWindow window;

  SyncTarget() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SyncWndProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = kSyncClass;
    RegisterClassA(&wc);
    window.reset(CreateWindowExA(0, kSyncClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 wc.hInstance, nullptr));
    if (!window) throw Exception("Cannot create the thread synchronisation window");
  }
};

SyncTarget& ThisThreadsTarget() {
  thread_local SyncTarget target;
  return target;
}

}  // namespace

ThreadGate::~ThreadGate() {
  if (thread_) thread_->Open();
}

Thread::Thread(ThreadGate& gate) {
  SyncTarget& target = ThisThreadsTarget();
  ownerThread_ = target.threadId;
  syncWindow_ = target.window.get();
  startEvent_.reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!startEvent_) throw Exception("Thread creation error");
  unsigned id = 0;
  // Running at once; it waits only for the gate.
  handle_.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Entry, this, 0, &id)));
  if (!handle_) throw Exception("Thread creation error");
  threadId_ = id;
  gate.thread_ = this;
  gate_ = &gate;
}

Thread::~Thread() {
  if (gate_) gate_->thread_ = nullptr;  // a constructor threw: the gate must not open
  if (!handle_ || GetCurrentThreadId() == threadId_) return;  // freeing itself
  if (!started_) {
    abandoned_ = true;
    SetEvent(startEvent_.get());
  } else {
    Terminate();
  }
  WaitFor();
}

void Thread::Open() {
  gate_ = nullptr;
  started_ = true;
  SetEvent(startEvent_.get());
}

unsigned __stdcall Thread::Entry(void* p) {
  auto* self = static_cast<Thread*>(p);
  WaitForSingleObject(self->startEvent_.get(), INFINITE);
  if (self->abandoned_) return 0;
  try {
    self->Execute();
  } catch (...) {
    self->fatal_ = std::current_exception();
  }
  self->DoTerminate();
  // Read before finishing: once finished, an owner may free the object.
  const bool freeSelf = self->freeOnTerminate_;
  if (freeSelf) {
    delete self;
  } else {
    self->finished_ = true;
  }
  return 0;
}

void Thread::WaitFor() {
  HANDLE h = handle_.get();
  if (!h) return;
  if (GetCurrentThreadId() != ownerThread_) {
    WaitForSingleObject(h, INFINITE);
    return;
  }
  // The body may be waiting in Synchronize for this very thread.
  while (MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

void Thread::Synchronize(const std::function<void()>& method) {
  if (GetCurrentThreadId() == ownerThread_) {
    method();
    return;
  }
  SyncCall call{&method, nullptr};
  SendMessageA(syncWindow_, kSyncMessage, 0, reinterpret_cast<LPARAM>(&call));
  if (call.error) std::rethrow_exception(call.error);
}

}  // namespace ui
