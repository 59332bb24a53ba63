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
    // Registered by the first GUI thread; the others find it there.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
      throw LastError("Cannot register the thread synchronisation window class");
    window.reset(CreateWindowExA(0, kSyncClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 wc.hInstance, nullptr));
    if (!window) throw LastError("Cannot create the thread synchronisation window");
  }
};

SyncTarget& ThisThreadsTarget() {
  thread_local SyncTarget target;
  return target;
}

}  // namespace

Thread::Thread(Key) {
  SyncTarget& target = ThisThreadsTarget();
  ownerThread_ = target.threadId;
  syncWindow_ = target.window.get();
}

Thread::~Thread() {
  if (!handle_ || GetCurrentThreadId() == threadId_) return;  // never started, or freeing itself
  Terminate();
  WaitFor();
}

void Thread::Start() {
  unsigned id = 0;
  // Suspended until its handle and id are stored: once it runs, an object
  // that frees itself may be gone at any moment.
  handle_.reset(
      reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Entry, this, CREATE_SUSPENDED, &id)));
  if (!handle_) throw LastError("Thread creation error");
  threadId_ = id;
  const HANDLE h = handle_.get();
  if (ResumeThread(h) == DWORD(-1)) {
    const Exception error = LastError("Thread creation error");
    TerminateThread(h, 0);  // it has run nothing yet
    handle_.reset();
    throw error;
  }
  // From here on this object belongs to its body.
}

unsigned __stdcall Thread::Entry(void* p) {
  auto* self = static_cast<Thread*>(p);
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
