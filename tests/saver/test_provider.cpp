// Stand-ins for the system's password provider, for the in-process tests of
// the provider call. They report through the process's environment: whether
// they are loaded, and how the entry was called. Built with and without the
// entry (HORALUX_WITH_ENTRY).
#include <windows.h>

#include <cstdio>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) SetEnvironmentVariableA("HORALUX_PROVIDER_STATE", "loaded");
  if (reason == DLL_PROCESS_DETACH) SetEnvironmentVariableA("HORALUX_PROVIDER_STATE", "released");
  return TRUE;
}

#ifdef HORALUX_WITH_ENTRY
extern "C" __declspec(dllexport) DWORD WINAPI
    PwdChangePasswordA(LPCSTR name, HWND owner, UINT a, UINT b) {
  char call[256];
  std::snprintf(call, sizeof call, "%s|%lu|%u|%u", name ? name : "(null)",
                static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(owner)), a, b);
  SetEnvironmentVariableA("HORALUX_PROVIDER_CALL", call);
  return 0;
}
#else
extern "C" __declspec(dllexport) DWORD WINAPI SomethingElse() { return 0; }
#endif
