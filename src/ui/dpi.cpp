#include "ui/dpi.h"

#include "ui/gui_context.h"
#include "ui/handle.h"
#include "ui/system_library.h"

namespace ui {

namespace {

template <typename F>
F Entry(HMODULE module, const char* name) {
  return LibraryEntry<F>(module, name);
}

// Already loaded in a program with windows, so the handle is borrowed and must not be freed.
HMODULE User32() { return GetModuleHandleA("user32.dll"); }

using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using EnableFn = BOOL(WINAPI*)(HWND);

// The entry points of the systems that have them, found once. shcore.dll is
// not on every system the saver runs on (Windows 7 and 8 have none): loaded
// from the system folder, kept while the entry points are.
struct DpiEntries {
  UniqueModule shcore{LoadSystemLibrary("shcore.dll")};
  GetDpiForMonitorFn getDpiForMonitor = Entry<GetDpiForMonitorFn>(shcore.get(), "GetDpiForMonitor");
  GetDpiForWindowFn getDpiForWindow = Entry<GetDpiForWindowFn>(User32(), "GetDpiForWindow");
  AdjustFn adjustForDpi = Entry<AdjustFn>(User32(), "AdjustWindowRectExForDpi");
  EnableFn enableFrameScaling = Entry<EnableFn>(User32(), "EnableNonClientDpiScaling");
};

const DpiEntries& Entries() { return Gui().Part<DpiEntries>(); }

int ScreenDpi() {
  WindowDC screen(nullptr);
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int MonitorDpi(HMONITOR monitor) {
  const auto getDpiForMonitor = Entries().getDpiForMonitor;
  UINT x = 0, y = 0;
  if (monitor && getDpiForMonitor &&
      SUCCEEDED(getDpiForMonitor(monitor, 0 /* effective */, &x, &y)) && y)
    return static_cast<int>(y);
  return ScreenDpi();
}

int WindowDpi(HWND window) {
  const auto getDpiForWindow = Entries().getDpiForWindow;
  if (window && getDpiForWindow)
    if (UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  if (window) return MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
  return ScreenDpi();
}

void AdjustWindowRectForDpi(RECT& r, DWORD style, DWORD exStyle, int dpi) {
  const auto adjustForDpi = Entries().adjustForDpi;
  if (adjustForDpi && adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

void EnableFrameScaling(HWND window) {
  const auto enable = Entries().enableFrameScaling;
  if (enable) enable(window);
}

}  // namespace ui
