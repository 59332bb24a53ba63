// The real horalux.scr started as the host starts it: what each request does.
#include <gtest/gtest.h>

#include "support/host_standin.h"
#include "support/message_pump.h"

namespace {

// Windows the system makes for every GUI thread; not the program's own.
bool IsSystemWindow(const host::WindowInfo& w) {
  return w.className == "IME" || w.className == "MSCTFIME UI";
}

// A snapshot that includes hidden windows; callers that care about visibility filter it again.
std::vector<host::WindowInfo> OwnWindows(const host::SaverProcess& p) {
  std::vector<host::WindowInfo> out;
  for (const host::WindowInfo& w : p.TopLevelWindows())
    if (!IsSystemWindow(w)) out.push_back(w);
  return out;
}

struct QuietCase {
  const char* args;
};

class EndsAtOnce : public testing::TestWithParam<QuietCase> {};

// Requests whose handle is no number, or 0, do nothing and end with 0.
TEST_P(EndsAtOnce, WithoutAnyWindowAndWithExitCodeZero) {
  host::SaverProcess saver(GetParam().args);
  ASSERT_TRUE(saver.Handle()) << "could not start " << host::SaverPath();
  bool sawWindow = false;
  const DWORD deadline = GetTickCount() + 5000;
  // The signed difference keeps the test right when the tick count wraps: started at 0xFFFFFF00,
  // the deadline is 0x00001288, and the difference is still 5000.
  while (saver.Running() && static_cast<int32_t>(deadline - GetTickCount()) > 0) {
    if (!OwnWindows(saver).empty()) sawWindow = true;
    test::PumpMessages(10);
  }
  // The loop leaves either on exit or at the deadline, so a wait of 1 ms is enough to tell the two
  // apart.
  ASSERT_TRUE(saver.WaitForExit(1));
  EXPECT_EQ(saver.ExitCode(), 0u);
  EXPECT_FALSE(sawWindow);
  EXPECT_LT(saver.ElapsedMs(), 5000u);
}

// A handle counts as no number with trailing letters, a trailing space or a hexadecimal prefix.
// Leading spaces before the 0 still give 0, and the 1234 after it must not be taken instead.
INSTANTIATE_TEST_SUITE_P(Requests, EndsAtOnce,
                         testing::Values(QuietCase{"/p abc"}, QuietCase{"/p 0"}, QuietCase{"/a 0"},
                                         QuietCase{"/p 12x"}, QuietCase{"/a abc"},
                                         QuietCase{"/p \"42 \""}, QuietCase{"-P 0xff"},
                                         QuietCase{"\"\" /a \"  0\" 1234"}));

// The host window is a member, so it outlives the saver started in the test body and can get the
// foreground back.
class FullScreen : public testing::Test {
 protected:
  void SetUp() override {
    hostWindow.BringToFront();
    ASSERT_EQ(GetForegroundWindow(), hostWindow.hwnd());
  }
  host::HostWindow hostWindow{"Host stand-in", 100, 100, 400, 300};
};

TEST_F(FullScreen, ShowsOneBorderlessTopmostWindowOverTheWholeScreen) {
  host::SaverProcess saver("/s");
  auto w = saver.WaitForWindow("TMainForm", 10000);
  ASSERT_TRUE(w.has_value());
  test::PumpMessages(1000);  // activation maximises it
  auto windows = OwnWindows(saver);
  std::vector<host::WindowInfo> visible;
  for (auto& x : windows)
    if (x.visible) visible.push_back(x);
  ASSERT_EQ(visible.size(), 1u) << "no hidden or extra windows besides the display";
  for (auto& x : windows) EXPECT_NE(x.className, "TApplication");
  // Read afresh, because w describes the window as it was found, before activation maximised it.
  const host::WindowInfo m = host::Describe(w->hwnd);
  EXPECT_EQ(m.title, "Horalux");
  EXPECT_TRUE(m.style & WS_POPUP);
  // WS_CAPTION is two bits, border and dialog frame, so the mask also rules out a plain border.
  EXPECT_FALSE(m.style & (WS_CAPTION | WS_THICKFRAME));
  EXPECT_TRUE(m.exStyle & WS_EX_TOPMOST);
  EXPECT_EQ(m.owner, nullptr);
  EXPECT_EQ(m.rect.left, 0);
  EXPECT_EQ(m.rect.top, 0);
  EXPECT_EQ(m.rect.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(m.rect.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(GetForegroundWindow(), w->hwnd);
}

TEST_F(FullScreen, TypedCharacterEndsItAndTheHostGetsTheForegroundBack) {
  host::SaverProcess saver("/s");
  auto w = saver.WaitForWindow("TMainForm", 10000);
  ASSERT_TRUE(w.has_value());
  test::PumpMessages(1000);
  // Injected keys go to whichever window is in front; without this check they could miss the
  // saver.
  ASSERT_EQ(GetForegroundWindow(), w->hwnd);

  host::PressKey(VK_SHIFT);  // no character: stays
  host::PressKey(VK_F5);
  test::PumpMessages(700);
  EXPECT_TRUE(saver.Running());

  host::TypeCharacter('q');
  ASSERT_TRUE(saver.WaitForExit(5000));
  EXPECT_EQ(saver.ExitCode(), 0u);
  test::PumpMessages(300);
  EXPECT_EQ(GetForegroundWindow(), hostWindow.hwnd());
}

// A preview switch without a handle or with one glued on, a settings switch with digits but no
// colon, and a bare letter all fall through to the full-screen run. Each saver is killed before
// the next starts, so its window can't be mistaken for the next one's.
TEST_F(FullScreen, UnknownRequestsRunTheSaverToo) {
  for (const char* args : {"/p", "/c1234", "x", "/p:1234"}) {
    host::SaverProcess saver(args);
    EXPECT_TRUE(saver.WaitForWindow("TMainForm", 10000).has_value()) << args;
    saver.Kill();
  }
}

}  // namespace
