#include "ui/resource.h"

namespace ui {

ResourceBytes LoadResourceBytes(HMODULE module, WORD id, LPCSTR type) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (!found) return {};
  // Neither needs freeing: the bytes are the module's own.
  HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return {};
  return {static_cast<const uint8_t*>(bytes), SizeofResource(module, found)};
}

}  // namespace ui
