// Shared by the saver's end-to-end tests: a fresh process's view of the
// system's screen-saver mark, and a window handle as the host writes it.
#pragma once
#include <windows.h>

#include <string>

#include "support/host_standin.h"
#include "support/windows_path.h"

namespace e2e {

// A new process each time: a process keeps its first reading of the mark.
// 1 = running, 0 = not, anything else = the probe failed.
inline DWORD ScreenSaverRunning() {
  host::SaverProcess probe("", test::WindowsPath(HORALUX_SPI_PROBE));
  if (!probe.Handle() || !probe.WaitForExit(10000)) return 99;
  return probe.ExitCode();
}

inline std::string HandleText(HWND hwnd) {
  return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(hwnd)));
}

}  // namespace e2e
