// The start window of the full-screen run, in this process: the mark and the
// cursor for the length of its life, and the one hand-over.
#include <gtest/gtest.h>

#include <memory>

#include "saver/Horaluxscrunit1.h"
#include "support/message_pump.h"
#include "ui/application.h"

namespace {

int CursorCount() {
  const int shown = ShowCursor(TRUE);
  ShowCursor(FALSE);
  return shown - 1;
}

// This process's view: the system keeps it in step with our own calls.
bool ScreenSaverRunning() {
  BOOL running = FALSE;
  SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
  return running != FALSE;
}

std::unique_ptr<TfrmFullScreen> CreateStartWindow() {
  auto form = std::make_unique<TfrmFullScreen>();
  form->FinishCreation();  // as the application does: runs FormCreate
  return form;
}

TEST(StartWindow, MarksTheRunAndHidesTheCursorUntilFreedOnceEach) {
  UINT scratch = 0;  // whatever a killed run elsewhere left behind
  SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 0, &scratch, 0);
  ASSERT_FALSE(ScreenSaverRunning());
  const int cursor = CursorCount();
  HandOverPending = false;
  {
    auto form = CreateStartWindow();
    EXPECT_TRUE(ScreenSaverRunning());
    EXPECT_EQ(CursorCount(), cursor - 1);
    EXPECT_TRUE(HandOverPending);
    EXPECT_TRUE(form->Timer1.Enabled());
    EXPECT_EQ(form->Timer1.Interval(), 2000u);
    EXPECT_FALSE(form->Timer2.Enabled());
    EXPECT_EQ(form->Timer2.Interval(), 1000u);
    EXPECT_FALSE(form->HandleAllocated()) << "the start window is never shown";
  }  // freed at once: a run ended before the hand-over
  EXPECT_FALSE(ScreenSaverRunning());
  EXPECT_EQ(CursorCount(), cursor);
}

TEST(StartWindow, NotCreatedByTheApplicationLeavesNothingToUndo) {
  const int cursor = CursorCount();
  { TfrmFullScreen form; }
  EXPECT_EQ(CursorCount(), cursor);
}

TEST(StartWindow, HandsOverOnceAboutThreeSecondsIn) {
  ASSERT_EQ(ui::Application::Instance().MainForm(), nullptr);  // nothing to show: the timing alone
  auto form = CreateStartWindow();
  int handOvers = 0;
  form->OnHandOver = [&] { ++handOvers; };
  const DWORD start = GetTickCount();
  auto pumpTo = [&](DWORD ms) {
    const DWORD elapsed = GetTickCount() - start;
    if (elapsed < ms) test::PumpUntil([] { return false; }, ms - elapsed);
  };

  pumpTo(2600);  // Timer1 has fired once
  EXPECT_TRUE(HandOverPending);
  EXPECT_EQ(handOvers, 0);
  EXPECT_TRUE(form->Timer2.Enabled());
  pumpTo(3500);  // and Timer2 a second later
  EXPECT_FALSE(HandOverPending);
  EXPECT_EQ(handOvers, 1);
  EXPECT_FALSE(form->Timer2.Enabled());
  pumpTo(4600);  // Timer1 goes on without effect
  EXPECT_TRUE(form->Timer1.Enabled());
  EXPECT_FALSE(form->Timer2.Enabled());
  EXPECT_FALSE(form->HandleAllocated());
  EXPECT_EQ(handOvers, 1);
}

TEST(StartWindow, UnseenItSleepsAndAPendingHandOverWaits) {
  ASSERT_EQ(ui::Application::Instance().MainForm(), nullptr);
  auto form = CreateStartWindow();
  int handOvers = 0;
  form->OnHandOver = [&] { ++handOvers; };
  test::PumpUntil([] { return false; }, 2600);  // Timer2 is on its way
  ASSERT_TRUE(form->Timer2.Enabled());
  form->SetSeen(false);
  EXPECT_FALSE(form->Timer1.Enabled());
  EXPECT_FALSE(form->Timer2.Enabled());
  test::PumpUntil([] { return false; }, 1500);
  EXPECT_EQ(handOvers, 0);
  EXPECT_TRUE(HandOverPending);

  form->SetSeen(true);  // Timer1's next tick starts the hand-over again
  EXPECT_TRUE(form->Timer1.Enabled());
  test::PumpUntil([&] { return handOvers > 0; }, 4500);
  EXPECT_EQ(handOvers, 1);
  EXPECT_FALSE(HandOverPending);
}

}  // namespace
