// The preview in this process: the host's window on this thread, the preview
// with its own loop on another, as the host and the saver would be. Here the
// child's drawing reaches the screen, so a background or any painting shows.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/savInit.h"
#include "saver/tpsavPreview.h"
#include "support/message_pump.h"
#include "ui/handle.h"

std::ostream& operator<<(std::ostream& os, const TRect& r) {
  return os << "(" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << ")";
}

namespace {

constexpr COLORREF kHostColour = RGB(40, 90, 160);

class InProcessPreview : public testing::Test {
 protected:
  static LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(hwnd, msg, wp, lp);
  }
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = brush.get();
    wc.lpszClassName = "PreviewTestHost";
    RegisterClassA(&wc);
    host.reset(CreateWindowExA(0, "PreviewTestHost", "host", WS_POPUP | WS_VISIBLE | WS_BORDER, 300,
                               200, 300, 220, nullptr, nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(host);
    test::PumpUntil([] { return false; }, 300);
    ParentWindow = static_cast<int32_t>(reinterpret_cast<intptr_t>(host.get()));
    preview = std::thread([this] {
      RunPreview();
      returned = true;
    });
    ASSERT_TRUE(test::PumpUntil(
        [this] { return (child = GetWindow(host.get(), GW_CHILD)) != nullptr; }, 5000));
    // The first step has run: the preview's loop is going.
    ASSERT_TRUE(
        test::PumpUntil([] { return PreviewThread && PreviewThread->StepDirection == 0; }, 5000));
  }
  void TearDown() override {
    if (preview.joinable()) {
      if (!returned && IsWindow(child)) PostMessageA(child, WM_CLOSE, 0, 0);
      test::PumpUntil([this] { return returned.load(); }, 5000);
      if (returned)
        preview.join();
      else
        preview.detach();
    }
  }
  COLORREF ScreenAt(int x, int y) {
    POINT p{x, y};
    ClientToScreen(host.get(), &p);
    ui::WindowDC screen(nullptr);
    return GetPixel(screen.get(), p.x, p.y);
  }

  ui::UniqueBrush brush{CreateSolidBrush(kHostColour)};
  ui::UniqueWindow host;
  HWND child = nullptr;
  std::thread preview;
  std::atomic<bool> returned{false};
};

TEST_F(InProcessPreview, ClassHasNoBrushCursorOrIconAndPaintOnlyGrowsTheDirtyRect) {
  WNDCLASSA wc{};
  ASSERT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "Vesper2ScreenSaverPreview", &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_PARENTDC));
  EXPECT_EQ(wc.lpfnWndProc, &PreviewWndProc);
  EXPECT_EQ(wc.hbrBackground, nullptr);
  EXPECT_EQ(wc.hCursor, nullptr);
  EXPECT_EQ(wc.hIcon, nullptr);
  EXPECT_EQ(wc.lpszMenuName, nullptr);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);

  RECT outer{};
  GetWindowRect(host.get(), &outer);
  const TRect whole{0, 0, outer.right - outer.left, outer.bottom - outer.top};
  EXPECT_EQ(PreviewRect, whole);
  EXPECT_EQ(PreviewThread->TargetCanvas != nullptr, true);
  EXPECT_EQ(PreviewThread->Snapshot->Width(), whole.Right);
  EXPECT_EQ(PreviewThread->Snapshot->Height(), whole.Bottom);

  // A full repaint, background included; the update runs on the preview's
  // thread before this returns.
  RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  test::PumpUntil([] { return false; }, 300);
  EXPECT_EQ(PreviewThread->DirtyRect, whole);
  for (int x : {5, 150, 290})
    for (int y : {5, 110, 210}) EXPECT_EQ(ScreenAt(x, y), kHostColour) << x << ", " << y;
}

TEST_F(InProcessPreview, CloseEndsTheLoopAndStopsTheThread) {
  TSaverThread* thread = PreviewThread;
  PostMessageA(child, WM_CLOSE, 0, 0);
  ASSERT_TRUE(test::PumpUntil([this] { return returned.load(); }, 3000));
  EXPECT_FALSE(IsWindow(child));
  // Told to stop, not waited for: it sleeps out its pause and then frees itself.
  EXPECT_TRUE(thread->Terminated());
}

}  // namespace
