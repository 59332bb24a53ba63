// The run on a big desk at 400 %: a 7680x4320 primary with two more
// monitors (3840x2160 left of it, 2560x1440 right of it), every one at
// 384 dpi, on the display of tools/xorg-multi.sh's "big" layout. The map at
// 400 % (20024 x 4800) and a band per monitor take about 520 MB: the saver
// must keep address space to spare, which a 32-bit program has only when
// it is large-address-aware (about 105 MB in one block were left without).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/host_standin.h"
#include "support/message_pump.h"
#include "support/process_probe.h"
#include "support/registry_snapshot.h"
#include "ui/handle.h"

namespace {

BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT r, LPARAM found) {
  reinterpret_cast<std::vector<RECT>*>(found)->push_back(*r);
  return TRUE;
}

constexpr RECT kMonitors[] = {{0, 0, 7680, 4320}, {-3840, 0, 0, 2160}, {7680, 0, 10240, 1440}};
constexpr uint64_t kMiB = uint64_t(1) << 20;

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

TEST(BigDesk, EveryMonitorShowsItsBandWithAddressSpaceToSpare) {
  std::vector<RECT> found;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&found));
  ASSERT_EQ(found.size(), 3u) << "not the big desk (tools/xorg-multi.sh big)";
  for (const RECT& want : kMonitors) {
    bool there = false;
    for (const RECT& r : found) there |= EqualRect(&r, &want) != FALSE;
    ASSERT_TRUE(there) << "no monitor at " << Text(want);
  }
  // For the processes started from now on.
  regtest::KeySnapshot desktop(HKEY_CURRENT_USER, "Control Panel\\Desktop");
  regtest::WriteDword("Control Panel\\Desktop", "LogPixels", 384);

  host::SaverProcess saver("/s");
  auto main = saver.WaitForWindow("TMainForm", 30000);
  ASSERT_TRUE(main.has_value()) << "no display window";
  // One display on each monitor (MainForm covers the primary once it is
  // activated, which a busy machine may delay), then a few hand ticks.
  std::vector<host::WindowInfo> shown;
  auto coversAll = [&] {
    shown.clear();
    for (const host::WindowInfo& w : saver.TopLevelWindows())
      if (w.visible) shown.push_back(w);
    for (const RECT& want : kMonitors) {
      bool covered = false;
      for (const host::WindowInfo& w : shown) covered |= EqualRect(&w.rect, &want) != FALSE;
      if (!covered) return false;
    }
    return shown.size() == 3;
  };
  const bool laid = test::PumpUntil(coversAll, 30000);
  std::string windows;
  for (const host::WindowInfo& w : shown) windows += " " + w.className + " " + Text(w.rect);
  ASSERT_TRUE(laid) << "not one display per monitor:" << windows;
  test::PumpMessages(5000);
  ASSERT_TRUE(saver.Running()) << "the run ended on the big desk";
  EXPECT_TRUE(coversAll()) << "the displays moved off their monitors";

  ui::UniqueKernelHandle process(
      OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, saver.Pid()));
  ASSERT_TRUE(process);
  const test::AddressSpace space = test::FreeAddressSpace(process.get());
  std::printf("address space free: %llu MiB, the largest block %llu MiB\n",
              (unsigned long long)(space.freeBytes / kMiB),
              (unsigned long long)(space.largestFreeBlock / kMiB));
  // Room for another monitor's band at 400 % (20024 x 4800 in 24 bits, 275 MiB).
  EXPECT_GE(space.largestFreeBlock, 300 * kMiB) << "the desk leaves too little address space";

  PostMessageA(main->hwnd, WM_CHAR, 'q', 0);
  ASSERT_TRUE(saver.WaitForExit(10000));
  EXPECT_EQ(saver.ExitCode(), 0u);
}

}  // namespace
