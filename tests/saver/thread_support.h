// Helpers for tests on the GUI thread: waiting while synchronised calls are
// handled, as a message loop would.
#pragma once
#include <windows.h>

#include <functional>

namespace test {

// Handles sent and posted messages until pred holds or ms have passed.
inline bool PumpUntil(const std::function<bool()>& pred, DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  while (!pred()) {
    const DWORD now = GetTickCount();
    if (static_cast<int>(end - now) <= 0) return pred();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now < 10 ? end - now : 10, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return true;
}

// Waits for an event the same way.
inline bool PumpUntilSignalled(HANDLE event, DWORD ms) {
  return PumpUntil([event] { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }, ms);
}

}  // namespace test
