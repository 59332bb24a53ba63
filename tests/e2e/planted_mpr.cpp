// A password provider planted beside a program: leaves a mark file next to
// itself when something loads it.
#include <windows.h>

#include <string>

#include "ui/handle.h"

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, MAX_PATH);
  std::string mark = path;
  mark = mark.substr(0, mark.find_last_of('\\') + 1) + "planted-provider-loaded";
  ui::UniqueFile file(
      CreateFileA(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  return TRUE;
}

extern "C" __declspec(dllexport) DWORD WINAPI PwdChangePasswordA(LPCSTR, HWND, UINT, UINT) {
  return 0;
}
