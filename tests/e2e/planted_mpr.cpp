// A library planted beside a program, built as the password provider and as
// shcore.dll: leaves a mark file (HORALUX_PLANTED_MARK) next to itself when
// something loads it.
#include <windows.h>

#include <string>

#include "ui/handle.h"

#ifndef HORALUX_PLANTED_MARK
#define HORALUX_PLANTED_MARK "planted-provider-loaded"
#endif

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char path[MAX_PATH] = {};
  GetModuleFileNameA(self, path, MAX_PATH);
  std::string mark = path;
  mark = mark.substr(0, mark.find_last_of('\\') + 1) + HORALUX_PLANTED_MARK;
  ui::UniqueFile file(
      CreateFileA(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  return TRUE;
}

extern "C" __declspec(dllexport) DWORD WINAPI PwdChangePasswordA(LPCSTR, HWND, UINT, UINT) {
  return 0;
}
