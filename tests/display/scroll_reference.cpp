// The least a drifting full-screen picture costs: a screen-sized 24-bit
// picture in a borderless full-screen window, scrolled every 100 ms with
// ScrollWindowEx, and only the uncovered strip repainted. The benchmark
// runs it beside the saver as the yardstick, drifting the way the saver
// does (under Wine one direction of the in-place copy costs more than the
// other) and by as many pixels per tick; with "idle" it shows the picture
// and waits, the least a program of ours under Wine is woken. Ends on a
// typed key.
//   scroll_reference [left|right] [step] [idle]   (default: right by 1 pixel)
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

HDC pictureDC = nullptr;
int pictureWidth = 0, pictureHeight = 0;
int offset = 0;  // picture column shown at the window's left edge
int drift = 1;   // pixels the picture moves right per tick; negative: left

void MakePicture(int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // Varied pixels, so that nothing downstream can take a shortcut on
  // uniform colour.
  const int stride = ((w * 24 + 31) / 32) * 4;
  auto* p = static_cast<uint8_t*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* px = p + size_t(y) * stride + 3 * x;
      px[0] = uint8_t(x * 7 + y);
      px[1] = uint8_t(x ^ y);
      px[2] = uint8_t(y * 3 + (x >> 2));
    }
  pictureDC = CreateCompatibleDC(nullptr);
  SelectObject(pictureDC, dib);
  pictureWidth = w;
  pictureHeight = h;
}

// Screen column x shows picture column (x + offset) mod width.
void PaintArea(HDC dc, const RECT& r) {
  for (int x = r.left; x < r.right;) {
    const int col = ((x + offset) % pictureWidth + pictureWidth) % pictureWidth;
    const int run = (r.right - x) < (pictureWidth - col) ? (r.right - x) : (pictureWidth - col);
    BitBlt(dc, x, r.top, run, r.bottom - r.top, pictureDC, col, r.top, SRCCOPY);
    x += run;
  }
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_TIMER:
      // What was at x is now at x + drift.
      offset -= drift;
      ScrollWindowEx(hwnd, drift, 0, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintArea(dc, ps.rcPaint);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CHAR:
    case WM_DESTROY: PostQuitMessage(0); return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
  // Words in any order: "left" or "right", and the pixels per tick.
  const char* args = commandLine ? commandLine : "";
  int step = 1;
  bool left = false, idle = false;
  for (const char* p = args; *p;) {
    while (*p == ' ') ++p;
    if (std::strncmp(p, "left", 4) == 0) left = true;
    if (std::strncmp(p, "idle", 4) == 0) idle = true;
    if (const int n = std::atoi(p); n > 0) step = n;
    while (*p && *p != ' ') ++p;
  }
  drift = left ? -step : step;
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  MakePicture(w, h);
  WNDCLASSA wc{};
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  wc.lpszClassName = "ScrollReference";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(WS_EX_TOPMOST, wc.lpszClassName, "Scroll reference", WS_POPUP, 0, 0,
                              w, h, nullptr, nullptr, instance, nullptr);
  ShowWindow(hwnd, SW_SHOW);
  if (!idle) SetTimer(hwnd, 1, 100, nullptr);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
