// The preview: an empty child window over the host's preview window.
#include <cstdint>

#include "handle.h"
#include "savInit.h"
#include "tpsavThr.h"

TRect PreviewRect;
TSaverThread* PreviewThread = nullptr;

namespace {
constexpr char kPreviewClass[] = "Vesper2ScreenSaverPreview";
}

LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
      PostMessageA(window, WM_QUIT, 0, 0);
      break;
    case WM_PAINT:
      if (PreviewThread) PreviewThread->ExtendDirtyRect(PreviewRect);
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RunPreview() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.style = CS_PARENTDC;
  wc.lpfnWndProc = PreviewWndProc;
  wc.hInstance = instance;
  wc.lpszClassName = kPreviewClass;
  RegisterClassA(&wc);

  HWND parent = reinterpret_cast<HWND>(static_cast<intptr_t>(ParentWindow));
  RECT r{};
  GetWindowRect(parent, &r);
  PreviewRect = TRect{0, 0, r.right - r.left, r.bottom - r.top};

  ui::UniqueWindow child(CreateWindowExA(0, kPreviewClass, "VudOzire",
                                         WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0,
                                         PreviewRect.Right, PreviewRect.Bottom, parent, nullptr,
                                         instance, nullptr));
  // Not a window: no message would ever end the loop.
  if (!child) return;

  ui::WindowDC dc(child.get());
  ui::Canvas canvas(dc.get());
  PreviewThread = new TSaverThread(&canvas, PreviewRect);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Not waited for: it ends with the process.
  PreviewThread->Terminate();
}
