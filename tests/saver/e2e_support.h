// Shared by the saver's end-to-end tests: paths of helper programs, and a
// fresh process's view of the system's screen-saver mark.
#pragma once
#include <windows.h>

#include <algorithm>
#include <string>

#include "support/host_standin.h"

namespace e2e {

// Wine shows the Unix root as drive Z:.
inline std::string WindowsPath(const std::string& unixPath) {
  std::string path = "Z:" + unixPath;
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

// A new process each time: a process keeps its first reading of the mark.
// 1 = running, 0 = not, anything else = the probe failed.
inline DWORD ScreenSaverRunning() {
  host::SaverProcess probe("", WindowsPath(HORALUX_SPI_PROBE));
  if (!probe.Handle() || !probe.WaitForExit(10000)) return 99;
  return probe.ExitCode();
}

inline std::string HandleText(HWND hwnd) {
  return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(hwnd)));
}

}  // namespace e2e
