// Reads back what is on the screen, for the tests that compare it with what
// should be there.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "ui/handle.h"

// The rectangle (x, y, w, h) of what window's device context shows (the
// whole screen's for no window), in its own coordinates, top row first, as
// 0xRRGGBB.
inline std::vector<uint32_t> GrabPixels(HWND window, int x, int y, int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  ui::UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ui::UniqueMemoryDC mem(CreateCompatibleDC(nullptr));
  {
    ui::SelectGuard keep(mem.get(), dib.get());
    ui::WindowDC source(window);
    BitBlt(mem.get(), 0, 0, w, h, source.get(), x, y, SRCCOPY);
    GdiFlush();
  }
  const auto* p = static_cast<const uint32_t*>(bits);
  std::vector<uint32_t> out(p, p + size_t(w) * h);
  for (uint32_t& c : out) c &= 0xFFFFFF;
  return out;
}
