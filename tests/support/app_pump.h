// For tests that drive forms without running the message loop: the class
// library's own message handling, for a while.
#pragma once
#include <windows.h>

#include "ui/application.h"

namespace test {

// Runs the application's message handling at least once, then every few
// milliseconds until ms have passed.
inline void PumpApplication(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  do {
    ui::Application::Instance().ProcessMessages();
    Sleep(5);
  } while (int(end - GetTickCount()) > 0);
}

}  // namespace test
