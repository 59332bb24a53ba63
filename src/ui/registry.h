// The registry wrapper: one open key below a root (the current user's hive
// unless told otherwise), closed when the wrapper goes. Read and write
// failures throw ui::Exception.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "ui/handle.h"

namespace ui {

class Registry {
 public:
  // access: the rights every key is opened with.
  explicit Registry(REGSAM access = KEY_ALL_ACCESS);

  HKEY RootKey() const { return root_; }
  // Closes the open key.
  void SetRootKey(HKEY root);

  // Opens path below the root (a leading backslash is allowed), creating it
  // if canCreate and it is missing. False when that fails; the key open
  // before stays closed then.
  bool OpenKey(const std::string& path, bool canCreate);
  void CloseKey();
  HKEY CurrentKey() const { return key_.get(); }

  // A 32-bit integer: the value must exist, be a REG_DWORD and be 4 bytes.
  int32_t ReadInteger(const std::string& name) const;
  void WriteInteger(const std::string& name, int32_t value);

 private:
  HKEY root_ = HKEY_CURRENT_USER;
  REGSAM access_;
  UniqueRegKey key_;
};

}  // namespace ui
