/*
 * Works on one open key at a time, held in key_, which reads and writes use without naming a path.
 * A caller therefore picks the root, opens a path and then reads or writes; choosing another root
 * or path closes the current key first. Opening reports failure through its result, reading and
 * writing by throwing.
 */
#include "ui/registry.h"

#include "ui/exception.h"

namespace ui {

Registry::Registry(REGSAM access) : access_(access) {}

void Registry::SetRootKey(HKEY root) {
  CloseKey();
  root_ = root;
}

void Registry::CloseKey() { key_.reset(); }

bool Registry::OpenKey(const std::string& path, bool canCreate) {
  CloseKey();
  const char* relative = path.c_str();
  // Just one backslash is skipped, so "\A\B" and "A\B" both open A\B below root_.
  if (*relative == '\\') ++relative;
  LONG r;
  if (canCreate) {
    r = RegCreateKeyExA(root_, relative, 0, nullptr, REG_OPTION_NON_VOLATILE, access_, nullptr,
                        key_.put(), nullptr);
  } else {
    r = RegOpenKeyExA(root_, relative, 0, access_, key_.put());
  }
  if (r == ERROR_SUCCESS) return true;
  key_.release();  // whatever a failed call left there is no key of ours
  return false;
}

int32_t Registry::ReadInteger(const std::string& name) const {
  DWORD type = REG_NONE;
  int32_t value = 0;
  DWORD size = sizeof(value);
  const LONG r = RegQueryValueExA(key_.get(), name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(&value), &size);
  if (r != ERROR_SUCCESS) throw Exception("Failed to get data for '" + name + "'", uint32_t(r));
  // A REG_DWORD stored with 2 bytes is refused here; data longer than 4 bytes already failed above
  // with ERROR_MORE_DATA.
  if (type != REG_DWORD || size != sizeof(value))
    throw Exception("Invalid data type for '" + name + "'");
  return value;
}

void Registry::WriteInteger(const std::string& name, int32_t value) {
  const LONG r = RegSetValueExA(key_.get(), name.c_str(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&value), sizeof(value));
  if (r != ERROR_SUCCESS) throw Exception("Failed to set data for '" + name + "'", uint32_t(r));
}

}  // namespace ui
