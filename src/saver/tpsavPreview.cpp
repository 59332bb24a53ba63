// The preview: an empty child window over the host's preview window.
#include <cstdint>
#include <utility>

#include "app/savInit.h"
#include "saver/tpsavPreview.h"
#include "ui/handle.h"
#include "ui/timer.h"

TRect PreviewRect;
TSaverThread* PreviewThread = nullptr;

namespace {
constexpr char kPreviewClass[] = "Vesper2ScreenSaverPreview";
// Milliseconds between two looks at the host's window.
constexpr unsigned kHostWatchInterval = 250;

// The desktop, or a top-level window covering it (the shell's desktop):
// such a window never goes away, so a disabled child over it would take
// every click on the screen for good. No host previews into one.
bool IsDesktopLike(HWND window) {
  HWND desktop = GetDesktopWindow();
  if (window == desktop) return true;
  if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) return false;
  RECT w{}, d{};
  if (!GetWindowRect(window, &w) || !GetWindowRect(desktop, &d)) return false;
  return w.left <= d.left && w.top <= d.top && w.right >= d.right && w.bottom >= d.bottom;
}
}  // namespace

LRESULT CALLBACK PreviewWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
    case WM_CLOSE: PostMessageA(window, WM_QUIT, 0, 0); break;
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
  if (IsDesktopLike(parent)) return;  // as unusable as no window at all
  RECT r{};
  GetWindowRect(parent, &r);
  PreviewRect = TRect{0, 0, r.right - r.left, r.bottom - r.top};

  ui::UniqueWindow child(
      CreateWindowExA(0, kPreviewClass, "VudOzire", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0,
                      PreviewRect.Right, PreviewRect.Bottom, parent, nullptr, instance, nullptr));
  // Not a window: no message would ever end the loop.
  if (!child) return;

  ui::WindowDC dc(child.get());
  ui::Canvas canvas(dc.get());
  PreviewThread = ui::Thread::CreateFreeing<TSaverThread>(&canvas, PreviewRect);

  // A host that ends without destroying its window (killed, or leaving by
  // ExitProcess) sends us nothing: its window is just gone. So look for it
  // a few times a second.
  ui::Timer hostWatch(kHostWatchInterval, true);
  hostWatch.OnTimer = [parent] {
    if (!IsWindow(parent)) PostQuitMessage(0);
  };

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  // Not waited for: it ends with the process, and frees itself if it gets
  // there first, so no pointer to it is kept.
  std::exchange(PreviewThread, nullptr)->Terminate();
}
