// Resources carried by a module (the program's own file, or one loaded as
// data): read in place where the loader mapped them, never copied.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace ui {

// A resource's bytes as the loader mapped them: read-only, and valid while
// the module stays loaded (for the program's own file, to the end).
struct ResourceBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
  bool empty() const { return data == nullptr; }
};

// The resource of that id and type (RT_RCDATA, RT_VERSION, ...) in module,
// null for the program's own file; empty when the module has none or it
// cannot be loaded.
ResourceBytes LoadResourceBytes(HMODULE module, WORD id, LPCSTR type);

}  // namespace ui
