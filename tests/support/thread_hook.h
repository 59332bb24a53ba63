// A hook on the calling thread's messages (WH_GETMESSAGE and the like),
// taken off when its owner ends.
#pragma once
#include <windows.h>

#include "ui/handle.h"

namespace test {

struct HookTraits {
  using Type = HHOOK;
  static HHOOK Invalid() { return nullptr; }
  static void Close(HHOOK h) { UnhookWindowsHookEx(h); }
};
using UniqueHook = ui::UniqueHandle<HookTraits>;

inline UniqueHook HookThisThread(int kind, HOOKPROC proc) {
  return UniqueHook(SetWindowsHookExA(kind, proc, nullptr, GetCurrentThreadId()));
}

}  // namespace test
