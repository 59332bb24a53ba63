// Libraries loaded at run time come from the system folder only, by full
// path: a bare name would search the program's folder first, where anyone
// can put a library of that name (a Downloads folder, say).
#pragma once
#include <windows.h>

#include "ui/handle.h"

namespace ui {

// The library of that file name in the system folder, or null (with
// GetLastError set) when it is not there or the folder cannot be had.
UniqueModule LoadSystemLibrary(const char* fileName);

// Takes the program's folder and the current folder out of the library
// search of this process, where the system allows: every later load by a
// bare name, ours or a system library's on our behalf, then looks in the
// system folder only. Systems without SetDefaultDllDirectories (Windows 7
// without its 2011 update) keep the program's folder in the search; the
// current folder goes in any case. Run first thing at start.
void LimitLibrarySearchToSystem();

// An entry of a loaded library cast to its own type; null when the module
// is null or has no such entry.
template <typename F>
F LibraryEntry(HMODULE module, const char* name) {
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

}  // namespace ui
