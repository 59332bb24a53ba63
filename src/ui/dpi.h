// Pixels per inch of monitors and windows. The per-monitor entries came with
// Windows 8.1 and 10; they are looked up at run time, and older systems
// answer with the screen's one density.
#pragma once
#include <windows.h>

namespace ui {

// The density the forms are designed at.
constexpr int kDesignDpi = 96;

// The density of a monitor as a per-monitor aware program sees it.
int MonitorDpi(HMONITOR monitor);
// The density a window is drawn at (its monitor's, for an aware program).
int WindowDpi(HWND window);
// AdjustWindowRectEx with the frame metrics of the given density where the
// system has them.
void AdjustWindowRectForDpi(RECT& r, DWORD style, DWORD exStyle, int dpi);
// Lets the system scale a top-level window's caption and frame with its
// density under per-monitor awareness of the first kind (Windows 10 before
// 1703; later versions do it by themselves). Called from WM_NCCREATE.
void EnableFrameScaling(HWND window);
// A designer value at the given density (rounded as MulDiv rounds).
inline int ScaleToDpi(int designValue, int dpi) { return MulDiv(designValue, dpi, kDesignDpi); }

}  // namespace ui
