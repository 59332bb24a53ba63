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

}  // namespace ui
