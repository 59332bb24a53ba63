// The tests' one message pump: waiting on the GUI thread while sent and
// posted messages (synchronised calls, timers, another process's windows)
// are handled, as a message loop would.
#pragma once
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <functional>

namespace test {

// Handles the messages waiting, without blocking.
inline void DispatchWaiting() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Handles messages for ms milliseconds; those already waiting at least once.
inline void PumpMessages(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (;;) {
    DispatchWaiting();
    const DWORD now = GetTickCount();
    if (static_cast<int32_t>(end - now) <= 0) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(end - now, 20), QS_ALLINPUT);
  }
}

// Handles sent and posted messages until pred holds or ms have passed.
inline bool PumpUntil(const std::function<bool()>& pred, DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  while (!pred()) {
    const DWORD now = GetTickCount();
    if (static_cast<int>(end - now) <= 0) return pred();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now < 10 ? end - now : 10, QS_ALLINPUT);
    DispatchWaiting();
  }
  return true;
}

// Pumps messages until hwnd is the foreground window; false after ms.
inline bool WaitForForeground(HWND hwnd, DWORD ms) {
  return PumpUntil([hwnd] { return GetForegroundWindow() == hwnd; }, ms);
}

// Waits for an event the same way.
inline bool PumpUntilSignalled(HANDLE event, DWORD ms) {
  return PumpUntil([event] { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }, ms);
}

}  // namespace test
