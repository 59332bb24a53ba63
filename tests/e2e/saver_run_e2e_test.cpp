// The run request: the real horalux.scr marks the system's screen saver as
// running for exactly the length of the run, hands the display window the
// front once, about three seconds in, and ends when another window takes
// the front after that.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "e2e/e2e_support.h"
#include "support/message_pump.h"

namespace {

class Run : public testing::Test {
 protected:
  void SetUp() override {
    // A run killed elsewhere cannot take its mark back; start from a clear one.
    if (e2e::ScreenSaverRunning() != 0) {
      std::printf("note: the screen-saver mark was set before the test; cleared\n");
      ClearMark();
    }
    ASSERT_EQ(e2e::ScreenSaverRunning(), 0u);
    hostWindow.BringToFront();
  }
  static void ClearMark() {
    UINT scratch = 0;
    SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &scratch, 0);
  }
  void TearDown() override {
    if (saver && saver->Running()) {
      if (display) PostMessageA(display, WM_CHAR, 'q', 0);
      if (!saver->WaitForExit(5000)) saver->Kill();
    }
    // A run that failed to take its mark back (or was killed) must not fail
    // the next test as well.
    if (saver && e2e::ScreenSaverRunning() != 0) ClearMark();
  }
  // Starts the run; returns once its display window is on the screen.
  void StartRun() {
    saver = std::make_unique<host::SaverProcess>("/s");
    auto w = saver->WaitForWindow("TMainForm", 15000);
    ASSERT_TRUE(w.has_value()) << "no display window";
    display = w->hwnd;
    shownAt = GetTickCount();
  }
  void PumpUntilRunAge(DWORD ms) {
    const DWORD age = GetTickCount() - shownAt;
    if (age < ms) test::PumpMessages(ms - age);
  }

  host::HostWindow hostWindow{"Host stand-in", 100, 100, 400, 300};
  std::unique_ptr<host::SaverProcess> saver;
  HWND display = nullptr;
  DWORD shownAt = 0;
};

enum class Ending { TypedKey, MouseMoves, KeyWithinThreeSeconds };

class RunEnding : public Run, public testing::WithParamInterface<Ending> {};

TEST_P(RunEnding, TakesTheMarkBackHoweverTheRunEnds) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  const bool early = GetParam() == Ending::KeyWithinThreeSeconds;
  PumpUntilRunAge(early ? 300 : 3600);
  EXPECT_EQ(e2e::ScreenSaverRunning(), 1u) << "not marked during the run";
  ASSERT_TRUE(saver->Running());
  ASSERT_TRUE(test::WaitForForeground(display, 2000)) << "the keys would go elsewhere";

  const DWORD endAsked = GetTickCount();
  if (GetParam() == Ending::MouseMoves) {
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    for (int i = 0; i < 12 && saver->Running(); ++i) {
      host::MoveMouseTo(cx / 4 + i * 25, cy / 2 + (i % 2) * 20);
      test::PumpMessages(25);
    }
  } else {
    host::TypeCharacter('q');
  }
  ASSERT_TRUE(saver->WaitForExit(5000)) << "the run did not end";
  EXPECT_EQ(saver->ExitCode(), 0u);
  if (early) {
    EXPECT_LT(GetTickCount() - shownAt, 2500u) << "not ended before the hand-over";
  }
  std::printf("run ended %lu ms after the request, %lu ms after the window showed\n",
              GetTickCount() - endAsked, GetTickCount() - shownAt);
  EXPECT_EQ(e2e::ScreenSaverRunning(), 0u) << "the mark outlived the run";
}

INSTANTIATE_TEST_SUITE_P(Endings, RunEnding,
                         testing::Values(Ending::TypedKey, Ending::MouseMoves,
                                         Ending::KeyWithinThreeSeconds),
                         [](const testing::TestParamInfo<Ending>& info) {
                           switch (info.param) {
                             case Ending::TypedKey: return std::string("TypedKey");
                             case Ending::MouseMoves: return std::string("MouseMoves");
                             default: return std::string("KeyWithinThreeSeconds");
                           }
                         });

TEST_F(Run, PutsTheDisplayBackInFrontOnceAboutThreeSecondsIn) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  PumpUntilRunAge(1000);
  hostWindow.BringToFront();
  ASSERT_EQ(GetForegroundWindow(), hostWindow.hwnd()) << "could not take the front from the run";
  ASSERT_TRUE(test::WaitForForeground(display, 5000))
      << "the display window never came back to the front";
  const DWORD back = GetTickCount() - shownAt;
  std::printf("display window back in front %lu ms after it showed\n", back);
  EXPECT_GE(back, 2300u);
  EXPECT_LE(back, 4000u);
  EXPECT_TRUE(saver->Running()) << "the front taken before the hand-over ended the run";

  // From then on the run has had the foreground: another program's window
  // taking it (it would get the keys) ends the run.
  PumpUntilRunAge(back + 1500);
  ASSERT_TRUE(saver->Running());
  const DWORD taken = GetTickCount();
  hostWindow.BringToFront();
  ASSERT_TRUE(saver->WaitForExit(5000)) << "the run went on without the foreground";
  std::printf("run ended %lu ms after another window took the foreground\n",
              GetTickCount() - taken);
  EXPECT_EQ(saver->ExitCode(), 0u);
  EXPECT_EQ(e2e::ScreenSaverRunning(), 0u);
  EXPECT_EQ(GetForegroundWindow(), hostWindow.hwnd());
}

// A saver file whose stored map is damaged still runs (at 96 dpi from the
// twice-size map at half its size) and shows no error.
TEST_F(Run, ADamagedStoredMapStillRuns) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string copy = std::string(temp) + "horalux-damaged-map.scr";
  ASSERT_TRUE(CopyFileA(host::SaverPath().c_str(), copy.c_str(), FALSE));
  {
    HANDLE update = BeginUpdateResourceA(copy.c_str(), FALSE);
    ASSERT_TRUE(update);
    std::vector<char> damaged(4096, 'x');
    damaged[0] = 'B', damaged[1] = 'M';
    ASSERT_TRUE(UpdateResourceA(update, MAKEINTRESOURCEA(10), MAKEINTRESOURCEA(100),
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), damaged.data(),
                                DWORD(damaged.size())));
    ASSERT_TRUE(EndUpdateResourceA(update, FALSE));
  }
  {
    HMODULE file = LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(file);
    HRSRC map = FindResourceA(file, MAKEINTRESOURCEA(100), MAKEINTRESOURCEA(10));
    EXPECT_TRUE(map && SizeofResource(file, map) == 4096) << "the map was not replaced";
    FreeLibrary(file);
  }
  saver = std::make_unique<host::SaverProcess>("/s", copy);
  auto w = saver->WaitForWindow("TMainForm", 15000);
  ASSERT_TRUE(w.has_value()) << "no display window";
  display = w->hwnd;
  test::PumpMessages(1500);
  EXPECT_TRUE(saver->Running());
  for (const host::WindowInfo& other : saver->TopLevelWindows())
    EXPECT_FALSE(other.visible && other.className == "#32770") << "an error shows: " << other.title;
  PostMessageA(display, WM_CHAR, 'q', 0);
  ASSERT_TRUE(saver->WaitForExit(5000));
  EXPECT_EQ(saver->ExitCode(), 0u);
  saver.reset();
  DeleteFileA(copy.c_str());
}

// One full-screen run per session: a second request while one runs ends at
// once and leaves the first, and its mark, alone; a run that crashed does
// not keep the next one out.
TEST_F(Run, ASecondRunEndsAtOnceAndLeavesTheFirstItsMark) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  host::SaverProcess second("/s");
  ASSERT_TRUE(second.Handle());
  ASSERT_TRUE(second.WaitForExit(10000)) << "a second run kept running";
  EXPECT_EQ(second.ExitCode(), 0u);
  std::printf("second run ended after %lu ms\n", second.ElapsedMs());
  EXPECT_TRUE(saver->Running());
  EXPECT_EQ(e2e::ScreenSaverRunning(), 1u) << "the second run cleared the first one's mark";
  EXPECT_TRUE(IsWindowVisible(display));

  // Crashed: the system abandons its lock with the process.
  saver->Kill();
  ClearMark();
  ASSERT_NO_FATAL_FAILURE(StartRun());
  EXPECT_EQ(e2e::ScreenSaverRunning(), 1u);
  PostMessageA(display, WM_CHAR, 'q', 0);
  ASSERT_TRUE(saver->WaitForExit(5000));
  EXPECT_EQ(saver->ExitCode(), 0u);
  EXPECT_EQ(e2e::ScreenSaverRunning(), 0u);
}

}  // namespace
