#include "ui/system_library.h"

#include <string>

#include "base/system_path.h"

namespace ui {

UniqueModule LoadSystemLibrary(const char* fileName) {
  char dir[kSystemDirBufferSize] = {};
  const UINT length = GetSystemDirectoryA(dir, kSystemDirBufferSize);
  const auto path = SystemFilePath(dir, length, fileName);
  if (!path) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return UniqueModule();
  }
  return UniqueModule(LoadLibraryA(path->c_str()));
}

void LimitLibrarySearchToSystem() {
  // Looked up: absent from Windows 7 without its update. kernel32 is loaded
  // in every process before any of its code runs.
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const auto setDefault = LibraryEntry<SetDefaultDllDirectoriesFn>(GetModuleHandleA("kernel32.dll"),
                                                                   "SetDefaultDllDirectories");
  if (setDefault) setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  SetDllDirectoryA("");
}

}  // namespace ui
