// Display changes made for real while /s runs, on one screen of the dummy
// driver whose RandR outputs Wine lays out itself (tools/xorg-multi.sh's
// "randr" layout, with 32-bit libxrandr): a stand-in program changes the
// monitors through ChangeDisplaySettingsEx, as the display settings would.
// Each arrangement (a monitor added, removed, resized, a portrait one, one
// above the primary, three at once) gets one display window per monitor,
// covering it, with its band centred on it; and 40 cycles of changes leave
// the saver's GDI objects and memory where they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/host_standin.h"
#include "support/message_pump.h"
#include "support/process_probe.h"
#include "support/screen_grab.h"
#include "support/windows_path.h"
#include "ui/handle.h"

namespace {

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

struct Arrangement {
  const char* name;
  std::vector<std::string> places;  // DISPLAY1 (the primary) to DISPLAY4: WxH+X+Y or off
  std::vector<RECT> monitors;       // what the desktop then has, the primary first
};

const Arrangement kBase{
    "the primary alone", {"1920x1080+0+0", "off", "off", "off"}, {{0, 0, 1920, 1080}}};
const Arrangement kArrangements[] = {
    {"a monitor added left",
     {"1920x1080+0+0", "1280x1024-1280+0", "off", "off"},
     {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}}},
    {"a second added right",
     {"1920x1080+0+0", "1280x1024-1280+0", "1600x900+1920+0", "off"},
     {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}, {1920, 0, 3520, 900}}},
    {"the left one removed",
     {"1920x1080+0+0", "off", "1600x900+1920+0", "off"},
     {{0, 0, 1920, 1080}, {1920, 0, 3520, 900}}},
    {"the primary resized",
     {"1600x900+0+0", "off", "1920x1080+1600+0", "off"},
     {{0, 0, 1600, 900}, {1600, 0, 3520, 1080}}},
    {"a portrait monitor",
     {"1920x1080+0+0", "1080x1920+1920+0", "off", "off"},
     {{0, 0, 1920, 1080}, {1920, 0, 3000, 1920}}},
    {"one above the primary",
     {"1920x1080+0+0", "off", "off", "1280x1024+0-1024"},
     {{0, 0, 1920, 1080}, {0, -1024, 1280, 0}}},
    {"three at once",
     {"1920x1080+0+0", "1280x1024-1280+0", "1080x1920+1920+0", "1600x900+0-900"},
     {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}, {1920, 0, 3000, 1920}, {0, -900, 1600, 0}}},
};

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT r, LPARAM found) {
  reinterpret_cast<std::vector<RECT>*>(found)->push_back(*r);
  return TRUE;
}

bool SameRects(std::vector<RECT> a, std::vector<RECT> b) {
  auto less = [](const RECT& x, const RECT& y) {
    return std::make_tuple(x.left, x.top, x.right, x.bottom) <
           std::make_tuple(y.left, y.top, y.right, y.bottom);
  };
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](const RECT& x, const RECT& y) { return EqualRect(&x, &y) != FALSE; });
}

int DisplayDevices() {
  DISPLAY_DEVICEA device{};
  device.cb = sizeof device;
  int n = 0;
  while (EnumDisplayDevicesA(nullptr, DWORD(n), &device, 0)) ++n;
  return n;
}

// A row of the map has a hundred colours and more; a black bar one.
size_t RowColours(int left, int y, int width) {
  const std::vector<uint32_t> row = GrabPixels(nullptr, left, y, width, 1);
  return std::set<uint32_t>(row.begin(), row.end()).size();
}

class DisplayChanges : public testing::Test {
 protected:
  void SetUp() override {
    // A fresh prefix may still be setting up its displays.
    ASSERT_TRUE(test::PumpUntil([] { return DisplayDevices() >= 4; }, 15000))
        << "not the four displays of tools/xorg-multi.sh randr: " << DisplayDevices();
    ASSERT_EQ(Change(kBase), 0u)
        << "the stand-in could not lay out the displays (tools/xorg-multi.sh randr)";
    saver = std::make_unique<host::SaverProcess>("/s");
    auto w = saver->WaitForWindow("TMainForm", 30000);
    ASSERT_TRUE(w.has_value()) << "no display window";
    main = w->hwnd;
    process.reset(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, saver->Pid()));
    ASSERT_TRUE(process);
    test::PumpMessages(1000);
  }
  void TearDown() override {
    if (saver && saver->Running()) {
      PostMessageA(main, WM_CHAR, 'q', 0);
      if (!saver->WaitForExit(5000)) saver->Kill();
    }
    Change(kBase);
  }
  // The stand-in's exit code: 0 when the system took the arrangement.
  DWORD Change(const Arrangement& a) {
    std::string args;
    for (const std::string& s : a.places) args += (args.empty() ? "" : " ") + s;
    host::SaverProcess standin(args, test::WindowsPath(HORALUX_DISPLAY_STANDIN));
    // A Wine program's start alone can take many seconds on a loaded machine.
    if (!standin.Handle() || !standin.WaitForExit(90000)) return 99;
    return standin.ExitCode();
  }
  std::vector<RECT> Monitors() const {
    std::vector<RECT> found;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&found));
    return found;
  }
  std::vector<host::WindowInfo> Shown() const {
    std::vector<host::WindowInfo> out;
    for (const host::WindowInfo& w : saver->TopLevelWindows())
      if (w.visible) out.push_back(w);
    return out;
  }
  // One display window on each monitor, MainForm on the primary.
  bool FollowsAll(const std::vector<RECT>& monitors) const {
    const std::vector<host::WindowInfo> shown = Shown();
    std::vector<RECT> covered;
    for (const host::WindowInfo& w : shown) covered.push_back(w.rect);
    const RECT mainRect = host::Describe(main).rect;
    return SameRects(covered, monitors) && EqualRect(&mainRect, &monitors[0]);
  }
  // Applies a, and waits for the saver to follow it.
  void Apply(const Arrangement& a) {
    ASSERT_EQ(Change(a), 0u) << "the stand-in's change was refused";
    ASSERT_TRUE(test::PumpUntil([&] { return SameRects(Monitors(), a.monitors); }, 15000))
        << "the system does not report the new monitors";
    const bool followed = test::PumpUntil([&] { return FollowsAll(a.monitors); }, 20000);
    std::string shown;
    for (const host::WindowInfo& w : Shown()) shown += " " + w.className + " " + Text(w.rect);
    ASSERT_TRUE(followed) << "the displays did not follow:" << shown;
    ASSERT_TRUE(saver->Running()) << "the change ended the run";
  }
  // Each monitor's band lies centred on it: the map across its middle row,
  // and on a monitor taller than the map black above and below it.
  void ExpectBandsInPlace(const Arrangement& a) {
    test::PumpMessages(300);  // a paint of the new places
    for (const RECT& m : a.monitors) {
      const int w = m.right - m.left, h = m.bottom - m.top;
      EXPECT_GT(RowColours(m.left, m.top + h / 2, w), 40u)
          << "no map across the middle of " << Text(m);
      if (h > 1200) {
        const int bar = (h - 1200) / 2;  // the map at 96 dpi is 1200 rows
        EXPECT_EQ(RowColours(m.left, m.top + bar / 2, w), 1u)
            << "not black above the band on " << Text(m);
        EXPECT_EQ(RowColours(m.left, m.bottom - bar / 2, w), 1u)
            << "not black below the band on " << Text(m);
        EXPECT_GT(RowColours(m.left, m.top + bar + 20, w), 40u)
            << "the band does not start at " << bar;
      }
    }
  }
  // Wine counts no private bytes of another process for GetProcessMemoryInfo:
  // the memory in use is summed from its committed regions.
  struct Use {
    test::GdiCounts gdi;
    uint64_t memory;
  };
  Use Used() const {
    return Use{test::GdiObjects(process.get()), test::FreeAddressSpace(process.get()).committed};
  }

  std::unique_ptr<host::SaverProcess> saver;
  HWND main = nullptr;
  ui::UniqueKernelHandle process;
};

TEST_F(DisplayChanges, EveryArrangementGetsABandOnEachMonitorInItsPlace) {
  for (const Arrangement& a : kArrangements) {
    SCOPED_TRACE(a.name);
    ASSERT_NO_FATAL_FAILURE(Apply(a));
    ExpectBandsInPlace(a);
  }
  ASSERT_NO_FATAL_FAILURE(Apply(kBase));
  ExpectBandsInPlace(kBase);
}

TEST_F(DisplayChanges, FortyCyclesLeaveGdiObjectsAndMemoryWhereTheyWere) {
  // Monitors added and taken away, resized and moved, in every cycle.
  const Arrangement& more = kArrangements[6];
  const Arrangement& fewer = kArrangements[3];
  Use warm{};
  for (int cycle = 1; cycle <= 40; ++cycle) {
    SCOPED_TRACE(cycle);
    ASSERT_NO_FATAL_FAILURE(Apply(more));
    ASSERT_NO_FATAL_FAILURE(Apply(fewer));
    if (cycle == 5) warm = Used();
    if (cycle % 5 == 0) {
      const Use now = Used();
      std::printf("cycle %d: GDI objects %d (%d bitmaps), memory in use %llu KiB\n", cycle,
                  now.gdi.all, now.gdi.bitmaps, (unsigned long long)(now.memory >> 10));
    }
  }
  const Use last = Used();
  ASSERT_GT(warm.gdi.all, 0) << "the GDI objects could not be counted";
  // A display window left behind per cycle would leave its device contexts,
  // regions and brushes, a hundred bitmaps of its hands' cells and megabytes
  // of pixels each time. The bitmaps of the hands' cells vary with the
  // hands and the band's place as time goes on (up to some 300 more over an
  // hour on one monitor), cycles or not.
  EXPECT_LE(last.gdi.all - last.gdi.bitmaps, warm.gdi.all - warm.gdi.bitmaps + 2);
  EXPECT_LE(last.gdi.bitmaps, warm.gdi.bitmaps + 400);
  EXPECT_LE(last.memory, warm.memory + (uint64_t(32) << 20));
}

}  // namespace
