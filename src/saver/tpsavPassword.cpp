// The password change, handed to the system's password provider.
#include <cstdint>

#include "app/savInit.h"
#include "saver/provider_path.h"
#include "saver/tpsavPassword.h"
#include "ui/handle.h"

void ChangeSaverPassword() {
  char dir[kSystemDirBufferSize] = {};
  // The result is 0 on failure and the size needed when dir is too small, so length has to go
  // along with dir.
  const UINT length = GetSystemDirectoryA(dir, kSystemDirBufferSize);
  const auto path = PasswordProviderPath(dir, length);
  if (path) CallPasswordProvider(*path);
}

void CallPasswordProvider(const std::string& path) {
  ui::UniqueModule library(LoadLibraryA(path.c_str()));
  if (!library) return;
  using ChangePassword = DWORD(WINAPI*)(LPCSTR, HWND, UINT, UINT);
  auto change = reinterpret_cast<ChangePassword>(
      reinterpret_cast<void*>(GetProcAddress(library.get(), "PwdChangePasswordA")));
  // change points into the loaded module, so the call has to finish before library goes out of
  // scope and releases it.
  if (change) change("SCRSAVE", reinterpret_cast<HWND>(static_cast<intptr_t>(ParentWindow)), 0, 0);
}
