// The run on a desktop of two monitors (a 1920x1080 primary and a 1280x1024
// monitor left of it, at negative coordinates): the real horalux.scr shows a
// drifting band on each, ends on a typed key or on mouse moves over either
// monitor, and gives back the mark and the front as with one monitor. Runs
// on the two-monitor display of tools/xorg-multi.sh.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/message_pump.h"
#include "support/screen_grab.h"
#include "ui/handle.h"

namespace {

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT r, LPARAM found) {
  reinterpret_cast<std::vector<RECT>*>(found)->push_back(*r);
  return TRUE;
}

std::vector<RECT> Monitors() {
  std::vector<RECT> found;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

constexpr RECT kPrimary{0, 0, 1920, 1080};
constexpr RECT kLeft{-1280, 0, 0, 1024};

// Rows of the screen inside r, read through the screen's device context.
struct Capture {
  int width = 0, rows = 0;
  std::vector<uint32_t> pixels;
  DWORD at = 0;
  uint32_t At(int x, int row) const { return pixels[size_t(row) * width + x]; }
};

// Every 16th row of r below its top 40 rows (the credits line), as 0xRRGGBB.
Capture CaptureRows(const RECT& r) {
  Capture c;
  c.width = r.right - r.left;
  const int h = r.bottom - r.top - 40;
  c.at = GetTickCount();
  const std::vector<uint32_t> all = GrabPixels(nullptr, r.left, r.top + 40, c.width, h);
  for (int y = 0; y < h; y += 16, ++c.rows)
    c.pixels.insert(c.pixels.end(), all.begin() + ptrdiff_t(y) * c.width,
                    all.begin() + ptrdiff_t(y + 1) * c.width);
  return c;
}

size_t DistinctColours(const Capture& c) {
  std::set<uint32_t> seen(c.pixels.begin(), c.pixels.end());
  return seen.size();
}

// The sideways shift that best carries `before` onto `after`, and the share
// of compared pixels that it explains. A look can fall between the two
// pictures' moves of one step, so a pixel also counts as explained one step
// either side of the shift; hands that moved leave a few unexplained.
struct Shift {
  int pixels = 0;
  double match = 0;
};
Shift BestShift(const Capture& before, const Capture& after) {
  Shift best;
  size_t bestSame = 0;
  for (int s = -40; s <= 40; ++s) {
    size_t same = 0;
    for (int row = 0; row < before.rows; ++row)
      for (int x = 50; x < before.width - 50; x += 2)
        same += after.At(x, row) == before.At(x - s, row);
    if (same > bestSame) bestSame = same, best.pixels = s;
  }
  size_t explained = 0, all = 0;
  for (int row = 0; row < before.rows; ++row)
    for (int x = 50; x < before.width - 50; x += 2) {
      const uint32_t c = after.At(x, row);
      const int from = x - best.pixels;
      ++all;
      explained += c == before.At(from, row) || c == before.At(from - 1, row) ||
                   c == before.At(from + 1, row);
    }
  best.match = double(explained) / all;
  return best;
}

// Absolute moves over the whole desktop, so that the monitor at negative
// coordinates can be reached.
void MoveMouseOnDesktop(int x, int y) {
  const int vx = GetSystemMetrics(SM_XVIRTUALSCREEN), vy = GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int vw = GetSystemMetrics(SM_CXVIRTUALSCREEN), vh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(x - vx, 65535, vw - 1);
  in.mi.dy = MulDiv(y - vy, 65535, vh - 1);
  in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  SendInput(1, &in, sizeof(INPUT));
}

enum class Ending { TypedKey, MouseMovesOverLeftMonitor };

class TwoMonitors : public testing::TestWithParam<Ending> {
 protected:
  void SetUp() override {
    const std::vector<RECT> m = Monitors();
    ASSERT_EQ(m.size(), 2u)
        << "the test display does not have two monitors (see tools/xorg-multi.sh)";
    ASSERT_TRUE(EqualRect(&m[0], &kPrimary) || EqualRect(&m[1], &kPrimary)) << Text(m[0]);
    ASSERT_TRUE(EqualRect(&m[0], &kLeft) || EqualRect(&m[1], &kLeft)) << Text(m[1]);
    if (e2e::ScreenSaverRunning() != 0) {
      std::printf("note: the screen-saver mark was set before the test; cleared\n");
      UINT scratch = 0;
      SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &scratch, 0);
    }
    ASSERT_EQ(e2e::ScreenSaverRunning(), 0u);
    hostWindow.BringToFront();
    ASSERT_EQ(GetForegroundWindow(), hostWindow.hwnd());
  }
  void TearDown() override {
    if (saver && saver->Running()) {
      if (display) PostMessageA(display, WM_CHAR, 'q', 0);
      if (!saver->WaitForExit(5000)) saver->Kill();
    }
    if (saver && e2e::ScreenSaverRunning() != 0) {
      UINT scratch = 0;
      SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &scratch, 0);
    }
  }
  std::vector<host::WindowInfo> VisibleWindows(const char* className) const {
    std::vector<host::WindowInfo> out;
    for (const host::WindowInfo& w : saver->TopLevelWindows())
      if (w.visible && w.className == className) out.push_back(w);
    return out;
  }
  // One display on each monitor, and nothing else of the saver showing.
  void ExpectOneDisplayPerMonitor(const char* when) {
    const auto mains = VisibleWindows("TMainForm"), others = VisibleWindows("TMonitorForm");
    ASSERT_EQ(mains.size(), 1u) << when;
    ASSERT_EQ(others.size(), 1u) << when << ": one display for the left monitor, no more";
    EXPECT_TRUE(EqualRect(&mains[0].rect, &kPrimary)) << when << ": " << Text(mains[0].rect);
    EXPECT_TRUE(EqualRect(&others[0].rect, &kLeft)) << when << ": " << Text(others[0].rect);
    for (const host::WindowInfo& w : {mains[0], others[0]}) {
      EXPECT_TRUE(w.exStyle & WS_EX_TOPMOST) << w.className;
      EXPECT_FALSE(w.style & (WS_CAPTION | WS_THICKFRAME)) << w.className;
    }
    size_t shown = 0;
    for (const host::WindowInfo& w : saver->TopLevelWindows()) shown += w.visible;
    EXPECT_EQ(shown, 2u) << when;
  }
  // Two looks a second apart: each monitor shows the map, moved sideways by
  // about ten pixels.
  void ExpectBothBandsDrift(const char* when) {
    const Capture p0 = CaptureRows(kPrimary), l0 = CaptureRows(kLeft);
    test::PumpMessages(1000);
    const Capture p1 = CaptureRows(kPrimary), l1 = CaptureRows(kLeft);
    struct Look {
      const char* monitor;
      const Capture &before, &after;
    };
    for (const Look& look : {Look{"primary", p0, p1}, Look{"left", l0, l1}}) {
      const size_t colours = DistinctColours(look.after);
      const Shift s = BestShift(look.before, look.after);
      const double perSecond = s.pixels * 1000.0 / (look.after.at - look.before.at);
      std::printf("%s, %s monitor: %zu colours, moved %d px in %lu ms (%.1f px/s), %.0f %% alike\n",
                  when, look.monitor, colours, s.pixels, look.after.at - look.before.at, perSecond,
                  100 * s.match);
      // The map has thousands of colours; a desktop or a black panel few.
      EXPECT_GT(colours, 1000u) << look.monitor << ": no map on this monitor";
      EXPECT_GT(s.match, 0.9) << look.monitor << ": the picture changed, not just moved";
      // Ten pixels a second as drawn; a machine busy with other tests delays
      // Wine's timer messages, and steps come late (5.7 px/s measured with
      // eight tests at once), so the floor only tells drifting from not.
      EXPECT_GE(std::abs(perSecond), 4.0) << look.monitor << ": the band does not drift";
      EXPECT_LE(std::abs(perSecond), 13.0) << look.monitor << ": the band drifts too fast";
    }
  }

  host::HostWindow hostWindow{"Host stand-in", 100, 100, 400, 300};
  std::unique_ptr<host::SaverProcess> saver;
  HWND display = nullptr;
};

TEST_P(TwoMonitors, BandOnEachMonitorUntilTheRunEndsEverywhere) {
  saver = std::make_unique<host::SaverProcess>("/s");
  auto main = saver->WaitForWindow("TMainForm", 15000);
  ASSERT_TRUE(main.has_value()) << "no display window";
  display = main->hwnd;
  ASSERT_TRUE(saver->WaitForWindow("TMonitorForm", 5000).has_value())
      << "no display on the left monitor";
  ASSERT_TRUE(test::WaitForForeground(display, 3000))
      << "MainForm is not in front: the keys would go elsewhere";
  // Past the first steps, in which a picture may still stand where the
  // form first places it (one tick at most) and the first hands come.
  test::PumpMessages(1500);
  ASSERT_NO_FATAL_FAILURE(ExpectOneDisplayPerMonitor("at the start"));
  EXPECT_EQ(e2e::ScreenSaverRunning(), 1u) << "not marked during the run";
  ExpectBothBandsDrift("at the start");

  // The system tells every top-level window that the monitors changed; the
  // same two monitors must give the same two displays, and the run goes on.
  for (const host::WindowInfo& w : saver->TopLevelWindows()) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(w.hwnd, WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080), SMTO_NORMAL, 2000,
                        &result);
  }
  test::PumpMessages(300);
  ASSERT_TRUE(saver->Running()) << "a display change ended the run";
  ASSERT_NO_FATAL_FAILURE(ExpectOneDisplayPerMonitor("after a display change"));
  ExpectBothBandsDrift("after a display change");

  ASSERT_TRUE(test::WaitForForeground(display, 2000));
  const DWORD asked = GetTickCount();
  if (GetParam() == Ending::TypedKey) {
    host::TypeCharacter('q');
  } else {
    // Over the middle of the left monitor, where its band lies.
    for (int i = 0; i < 12 && saver->Running(); ++i) {
      MoveMouseOnDesktop(-900 + i * 30, 500 + (i % 2) * 20);
      test::PumpMessages(25);
    }
  }
  ASSERT_TRUE(saver->WaitForExit(5000)) << "the run did not end";
  std::printf("run ended %lu ms after the request\n", GetTickCount() - asked);
  EXPECT_EQ(saver->ExitCode(), 0u);
  EXPECT_EQ(e2e::ScreenSaverRunning(), 0u) << "the mark outlived the run";
  EXPECT_TRUE(test::WaitForForeground(hostWindow.hwnd(), 3000))
      << "the earlier foreground window is not in front";
}

INSTANTIATE_TEST_SUITE_P(Endings, TwoMonitors,
                         testing::Values(Ending::TypedKey, Ending::MouseMovesOverLeftMonitor),
                         [](const testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param == Ending::TypedKey
                                                  ? "TypedKey"
                                                  : "MouseMovesOverLeftMonitor");
                         });

}  // namespace
