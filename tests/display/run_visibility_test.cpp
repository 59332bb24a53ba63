// Hearing whether the run is seen: what is registered on the run's window
// and undone before it goes, with the system's calls there, failing or
// missing; and the notices read as the system sends them.
#include "display/run_visibility.h"

#include <gtest/gtest.h>
#include <wtsapi32.h>

#include <algorithm>
#include <vector>

#include "support/notice_standin.h"
#include "support/system_notices.h"
#include "ui/handle.h"

namespace {

// STATIC is a class the system provides, so no window class has to be registered first. The window
// is created without WS_VISIBLE and serves only as a recipient for registrations.
ui::UniqueWindow PlainWindow() {
  return ui::UniqueWindow(CreateWindowExA(0, "STATIC", "run", WS_POPUP, 0, 0, 10, 10, nullptr,
                                          nullptr, nullptr, nullptr));
}

// Power settings and the session notice are registered independently: a refused or missing call on
// one side must not keep the other from registering. The counts expected are two power settings,
// or none, and one session registration, or none.
TEST(RunVisibility, RegistersBothAndUndoesWhatItRegistered) {
  struct {
    const char* name;
    bool powerPresent, sessionPresent, powerFails, sessionFails;
    size_t power, sessions;
  } cases[] = {
      {"all there", true, true, false, false, 2, 1},
      {"power setting refused", true, true, true, false, 0, 1},
      {"session service not up", true, true, false, true, 2, 0},
      {"no power-setting calls", false, true, false, false, 0, 1},
      {"no wtsapi32", true, false, false, false, 2, 0},
      {"nothing there", false, false, false, false, 0, 0},
  };
  // Declared outside the loops so that it outlives every RunVisibility below; the registrations
  // are undone while the window still exists.
  const ui::UniqueWindow window = PlainWindow();
  ASSERT_TRUE(window);
  // Runs every case twice, undoing once through Stop and once through the destructor alone, which
  // must come to the same result.
  for (bool stopFirst : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (stopFirst ? ", stopped" : ", ended"));
      test::NoticeStandIn system;
      system.powerPresent = c.powerPresent;
      system.sessionPresent = c.sessionPresent;
      system.powerFails = c.powerFails;
      system.sessionFails = c.sessionFails;
      {
        RunVisibility visibility(system.Calls());
        visibility.Listen(window.get());
        ASSERT_EQ(system.power.size(), c.power);
        ASSERT_EQ(system.sessions.size(), c.sessions);
        for (const auto& p : system.power) {
          EXPECT_EQ(p.recipient, window.get());
          EXPECT_EQ(p.flags, DWORD(DEVICE_NOTIFY_WINDOW_HANDLE));
        }
        // The two entries can be indexed only if both were registered. Their order is checked too:
        // the console display state first, then the session's.
        if (c.power == 2) {
          EXPECT_TRUE(IsEqualGUID(system.power[0].setting, test::kConsoleDisplayState));
          EXPECT_TRUE(IsEqualGUID(system.power[1].setting, test::kSessionDisplayStatus));
        }
        for (const auto& s : system.sessions) {
          EXPECT_EQ(s.first, window.get());
          EXPECT_EQ(s.second, DWORD(NOTIFY_FOR_THIS_SESSION));
        }
        EXPECT_TRUE(system.powerUndone.empty());
        EXPECT_TRUE(system.sessionsUndone.empty());
        // The run counts as seen until a notice says otherwise, even where nothing could be
        // registered. Otherwise a system without these calls would leave it unseen for good.
        EXPECT_TRUE(visibility.Seen());
        if (stopFirst) {
          // The second call must find nothing left to undo, and neither must the destructor that
          // follows; a repeated undo would show as an extra entry in the lists below.
          visibility.Stop();
          visibility.Stop();
        }
      }
      // Each registration undone once, and only those.
      std::vector<HPOWERNOTIFY> registered;
      for (const auto& p : system.power) registered.push_back(p.handle);
      std::sort(system.powerUndone.begin(), system.powerUndone.end());
      EXPECT_EQ(system.powerUndone, registered);
      // The parentheses choose the constructor taking a count: the window once where the session
      // was registered, and an empty list where c.sessions is 0.
      EXPECT_EQ(system.sessionsUndone, std::vector<HWND>(c.sessions, window.get()));
      EXPECT_EQ(system.undoneAfterTheWindow, 0);
    }
  }
}

// Listen on a second window first undoes everything held for the first, so at most one window is
// registered at a time and no Stop is needed in between.
TEST(RunVisibility, ListeningAgainLetsTheFirstWindowGo) {
  const ui::UniqueWindow first = PlainWindow(), second = PlainWindow();
  test::NoticeStandIn system;
  RunVisibility visibility(system.Calls());
  visibility.Listen(first.get());
  visibility.Listen(second.get());
  EXPECT_EQ(system.powerUndone.size(), 2u);
  EXPECT_EQ(system.sessionsUndone, std::vector<HWND>{first.get()});
  ASSERT_EQ(system.sessions.size(), 2u);
  EXPECT_EQ(system.sessions[1].first, second.get());
}

TEST(RunVisibility, TheSystemsCallsAreThereAndRegister) {
  const NoticeCalls calls = SystemNoticeCalls();
  EXPECT_TRUE(calls.RegisterPowerSetting && calls.UnregisterPowerSetting);
  EXPECT_TRUE(calls.RegisterSession && calls.UnregisterSession);
  const ui::UniqueWindow window = PlainWindow();
  HPOWERNOTIFY h = calls.RegisterPowerSetting(window.get(), &test::kConsoleDisplayState,
                                              DEVICE_NOTIFY_WINDOW_HANDLE);
  EXPECT_NE(h, nullptr);
  // A failed EXPECT does not end the test, so this keeps a null handle from being passed on.
  if (h) {
    EXPECT_TRUE(calls.UnregisterPowerSetting(h));
  }
  EXPECT_TRUE(calls.RegisterSession(window.get(), NOTIFY_FOR_THIS_SESSION));
  // Wine's stand-in says FALSE to this one; Windows undoes it.
  calls.UnregisterSession(window.get());
}

// Each notice after the ones before it in the same case.
TEST(RunVisibility, NoticesAsTheSystemSendsThem) {
  struct Notice {
    UINT msg;
    WPARAM wp;
    const test::PowerSettingNotice* setting;  // for WM_POWERBROADCAST
    // What Seen should say after the notice, and what Hear should return for it: true only if that
    // answer flipped.
    bool seen, changed;
  };
  // The table below holds pointers to these, so they must outlive it. A value of 0 means off,
  // while 1 and 2 (dimmed) both count as seen; 3 is no known state and changes nothing. shortOff
  // has the setting and value of off and differs only in its third argument, yet must be ignored.
  const test::PowerSettingNotice off(test::kConsoleDisplayState, 0),
      on(test::kConsoleDisplayState, 1), dimmed(test::kConsoleDisplayState, 2),
      sessionOff(test::kSessionDisplayStatus, 0), sessionOn(test::kSessionDisplayStatus, 1),
      otherOff(test::kPowerSource, 0), unknownState(test::kConsoleDisplayState, 3),
      shortOff(test::kConsoleDisplayState, 0, 0);
  const UINT P = WM_POWERBROADCAST, S = WM_WTSSESSION_CHANGE;
  // Display, lock and connection are remembered separately, and the run is seen only if none of
  // them hides it. In the last case the lock hides it, so display off and on change nothing that
  // shows, and only the unlock returns true. Console and remote share one connection state: a
  // console disconnect is made good by a remote connect.
  struct {
    const char* name;
    std::vector<Notice> notices;
  } cases[] = {
      {"display off, dimmed, on",
       {{P, PBT_POWERSETTINGCHANGE, &off, false, true},
        {P, PBT_POWERSETTINGCHANGE, &dimmed, true, true},
        {P, PBT_POWERSETTINGCHANGE, &off, false, true},
        {P, PBT_POWERSETTINGCHANGE, &on, true, true}}},
      {"the session's display status alike",
       {{P, PBT_POWERSETTINGCHANGE, &sessionOff, false, true},
        {P, PBT_POWERSETTINGCHANGE, &sessionOn, true, true}}},
      {"not a display state",
       {{P, PBT_POWERSETTINGCHANGE, &otherOff, true, false},
        {P, PBT_POWERSETTINGCHANGE, &unknownState, true, false},
        {P, PBT_POWERSETTINGCHANGE, &shortOff, true, false},
        {P, PBT_APMSUSPEND, nullptr, true, false}}},
      {"locked, unlocked",
       {{S, WTS_SESSION_LOCK, nullptr, false, true}, {S, WTS_SESSION_UNLOCK, nullptr, true, true}}},
      {"console away and back",
       {{S, WTS_CONSOLE_DISCONNECT, nullptr, false, true},
        {S, WTS_CONSOLE_CONNECT, nullptr, true, true}}},
      {"remote away, on the console again",
       {{S, WTS_REMOTE_DISCONNECT, nullptr, false, true},
        {S, WTS_SESSION_LOGON, nullptr, false, false},
        {S, WTS_CONSOLE_CONNECT, nullptr, true, true}}},
      {"console to remote",
       {{S, WTS_CONSOLE_DISCONNECT, nullptr, false, true},
        {S, WTS_REMOTE_CONNECT, nullptr, true, true}}},
      {"display on while locked",
       {{S, WTS_SESSION_LOCK, nullptr, false, true},
        {P, PBT_POWERSETTINGCHANGE, &off, false, false},
        {P, PBT_POWERSETTINGCHANGE, &on, false, false},
        {S, WTS_SESSION_UNLOCK, nullptr, true, true}}},
  };
  for (const auto& c : cases) {
    // Empty calls and no Listen: the notices are handed straight to Hear, so no window is needed.
    // A new object for each case makes every sequence start from seen.
    RunVisibility visibility(NoticeCalls{});
    int step = 0;
    for (const Notice& n : c.notices) {
      // Notices without a setting carry 0, so Hear must not read lp as a pointer for them.
      const LPARAM lp = n.setting ? n.setting->lParam() : 0;
      EXPECT_EQ(visibility.Hear(n.msg, n.wp, lp), n.changed) << c.name << ", notice " << step;
      EXPECT_EQ(visibility.Seen(), n.seen) << c.name << ", notice " << step;
      ++step;
    }
    // A message of another kind is no change, whatever state the case ended in.
    EXPECT_FALSE(visibility.Hear(WM_TIMER, 0, 0)) << c.name;
  }
}

}  // namespace
