#include "ui/dpi.h"

#include "ui/handle.h"
#include "ui/system_library.h"

namespace ui {

namespace {

template <typename F>
F Entry(HMODULE module, const char* name) {
  return LibraryEntry<F>(module, name);
}

HMODULE User32() { return GetModuleHandleA("user32.dll"); }

// shcore.dll is not on every system the saver runs on (Windows 7 and 8 have
// none); loaded once from the system folder, kept for the life of the process.
HMODULE Shcore() {
  static UniqueModule shcore(LoadSystemLibrary("shcore.dll"));
  return shcore.get();
}

int ScreenDpi() {
  WindowDC screen(nullptr);
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : kDesignDpi;
}

}  // namespace

int MonitorDpi(HMONITOR monitor) {
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor = Entry<GetDpiForMonitorFn>(Shcore(), "GetDpiForMonitor");
  UINT x = 0, y = 0;
  if (monitor && getDpiForMonitor &&
      SUCCEEDED(getDpiForMonitor(monitor, 0 /* effective */, &x, &y)) && y)
    return static_cast<int>(y);
  return ScreenDpi();
}

int WindowDpi(HWND window) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = Entry<GetDpiForWindowFn>(User32(), "GetDpiForWindow");
  if (window && getDpiForWindow)
    if (UINT dpi = getDpiForWindow(window)) return static_cast<int>(dpi);
  if (window) return MonitorDpi(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST));
  return ScreenDpi();
}

void AdjustWindowRectForDpi(RECT& r, DWORD style, DWORD exStyle, int dpi) {
  using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = Entry<AdjustFn>(User32(), "AdjustWindowRectExForDpi");
  if (adjustForDpi && adjustForDpi(&r, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

void EnableFrameScaling(HWND window) {
  using EnableFn = BOOL(WINAPI*)(HWND);
  static const auto enable = Entry<EnableFn>(User32(), "EnableNonClientDpiScaling");
  if (enable) enable(window);
}

}  // namespace ui
