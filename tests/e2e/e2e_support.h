// Shared by the saver's end-to-end tests: a fresh process's view of the
// system's screen-saver mark, a window handle as the host writes it, and
// running a program beside a planted library.
#pragma once
#include <windows.h>

#include <string>

#include "support/host_standin.h"
#include "support/windows_path.h"
#include "ui/handle.h"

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

struct Outcome {
  bool ended = false;
  DWORD exitCode = STILL_ACTIVE;
  DWORD ms = 0;
};

// Runs "exe args" and waits for it while handling this thread's messages, as
// a host would.
inline Outcome RunProgram(const std::string& exe, const std::string& args) {
  host::SaverProcess process(args, exe);
  Outcome out;
  if (!process.Handle()) return out;
  out.ended = process.WaitForExit(10000);
  out.ms = process.ElapsedMs();
  out.exitCode = process.ExitCode();
  return out;
}

// Wine prefers its own library (the password provider, shcore) to any file
// of the same name. For one program, let a library found on the search path
// win instead, as it would on Windows; taken back when done.
class PreferLibrariesBesideTheProgram {
 public:
  PreferLibrariesBesideTheProgram(const std::string& exeName, const char* library)
      : key_("Software\\Wine\\AppDefaults\\" + exeName) {
    HKEY k = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, (key_ + "\\DllOverrides").c_str(), 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &k, nullptr) == ERROR_SUCCESS) {
      ui::UniqueRegKey key(k);
      static const char kOrder[] = "native,builtin";
      set_ = RegSetValueExA(k, library, 0, REG_SZ, reinterpret_cast<const BYTE*>(kOrder),
                            sizeof kOrder) == ERROR_SUCCESS;
    }
  }
  ~PreferLibrariesBesideTheProgram() { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }
  PreferLibrariesBesideTheProgram(const PreferLibrariesBesideTheProgram&) = delete;
  PreferLibrariesBesideTheProgram& operator=(const PreferLibrariesBesideTheProgram&) = delete;
  bool Set() const { return set_; }

 private:
  std::string key_;
  bool set_ = false;
};

// A fresh folder under the temporary one, named for prefix and this process.
inline std::string TempFolder(const char* prefix) {
  char base[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, base);
  std::string dir = std::string(base) + prefix + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(dir.c_str(), nullptr);
  return dir + "\\";
}

}  // namespace e2e
