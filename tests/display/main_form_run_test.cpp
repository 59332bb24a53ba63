// The display window as the run mode uses it: the application's main form,
// whose closing ends the message loop.
#include <gtest/gtest.h>

#include <cstdio>

#include "display/HoraluxUnit.h"
#include "display/scrolling.h"
#include "support/map_file.h"
#include "ui/application.h"

namespace {

TEST(MainFormRun, SixthMoveEndsTheLoopOfTheMainForm) {
  ui::Application& app = ui::Application::Instance();
  app.Initialize();
  ui::Bitmap plain;
  plain.SetSize(kMapWidth, kMapHeight);
  plain.GetCanvas().FillRect(RECT{0, 0, kMapWidth, kMapHeight}, 0x336699);
  DisplayEnvironment environment;
  environment.Map = [&plain] { return test::MapFileOf(plain); };
  app.CreateForm(MainForm, std::move(environment));
  ASSERT_EQ(app.MainForm(), MainForm);

  int seen = 0, moves = 0;
  bool timedOut = false;
  RECT shown{};
  int top = 0, sentAt = 0;
  // Two moves per tick from 1.5 s on: five moves fall within one count
  // period only if the count is not reset, so wait for a reset first.
  ui::Timer driver(250, true);
  driver.OnTimer = [&] {
    ++seen;
    if (seen == 2) {
      GetWindowRect(MainForm->Handle(), &shown);
      top = MainForm->img1.Top();
    }
    if (seen >= 6) {
      for (int i = 0; i < 2; ++i, ++moves)
        SendMessageA(MainForm->Panelbild.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(700 + moves, 700));
      sentAt = seen;
    }
  };
  ui::Timer watchdog(15000, true);
  watchdog.OnTimer = [&] {
    timedOut = true;
    app.Terminate();
  };
  const DWORD started = GetTickCount();
  app.Run();
  const DWORD took = GetTickCount() - started;
  std::printf("loop ended after %lu ms, %d driver ticks, %d moves\n", took, seen, moves);
  EXPECT_FALSE(timedOut);
  EXPECT_TRUE(app.Terminated());
  EXPECT_EQ(shown.right - shown.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(shown.bottom - shown.top, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(top, CenteredTop(GetSystemMetrics(SM_CYSCREEN), kMapHeight));
  // Timer1 empties the count every second: it took more than six moves.
  EXPECT_GE(moves, 6);
  EXPECT_GT(sentAt, 0);
  app.DestroyForms();
}

}  // namespace
