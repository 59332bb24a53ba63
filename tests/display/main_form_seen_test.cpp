// The run while nobody can see it: the display-state and session notices
// sent to MainForm's window as the system sends them pause every display
// and its window's timers, input still ends the run, and seen again the
// hands are of the time at once and the band goes on from where it stood.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "display/HoraluxUnit.h"
#include "support/app_pump.h"
#include "support/map_file.h"
#include "support/notice_standin.h"
#include "support/system_notices.h"
#include "support/thread_hook.h"

namespace {

constexpr uint32_t kGround = 0x336699;

const ui::Bitmap& GroundPicture() {
  static ui::Bitmap picture = [] {
    ui::Bitmap b;
    b.SetSize(kMapWidth, kMapHeight);
    b.GetCanvas().FillRect(RECT{0, 0, kMapWidth, kMapHeight}, kGround);
    return b;
  }();
  return picture;
}

// What the run's thread takes from its queue: paints and timer ticks.
struct Retrieved {
  int paints = 0, ticks = 0;
};
Retrieved* retrieved = nullptr;  // the running test's, while its hook is set

LRESULT CALLBACK CountRetrieved(int code, WPARAM wp, LPARAM lp) {
  const MSG& msg = *reinterpret_cast<const MSG*>(lp);
  if (code == HC_ACTION && wp == PM_REMOVE && retrieved) {
    if (msg.message == WM_PAINT) ++retrieved->paints;
    if (msg.message == WM_TIMER) ++retrieved->ticks;
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

class MainFormSeen : public testing::Test {
 protected:
  void SetUp() override {
    retrieved = &counts;
    hook = test::HookThisThread(WH_GETMESSAGE, CountRetrieved);
    ASSERT_TRUE(hook);
  }
  void TearDown() override {
    form.reset();
    hook.reset();
    retrieved = nullptr;
  }
  // A running MainForm: shown, its band drifting from start, its hands
  // ticking.
  void Start(BandStart start) {
    DisplayEnvironment environment;
    environment.LocalTime = [this] {
      ++clockReads;
      return now;
    };
    environment.Map = [] { return test::MapFileOf(GroundPicture()); };
    environment.Starts = BandStarts::Fixed(start);
    environment.Notices = [this] { return system.Calls(); };
    form = std::make_unique<TMainForm>(std::move(environment));
    form->OnClose = [this](ui::CloseAction& action) {
      ++closes;
      action = ui::CloseAction::None;
    };
    form->FinishCreation();
    form->Show();
    test::PumpApplication(300);
  }
  HWND Window() const { return form->Handle(); }
  void MouseMove(int i) {
    // On the band, clear of the credits line, wherever the band stands.
    SendMessageA(form->Panelbild.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(600 + i, 500));
  }
  bool HandsShow(const TimeOfDay& at) {
    const HandStroke hour = ClockStrokes(at)[0];
    return form->img1.Picture().Pixel((hour.From.X + hour.To.X) / 2,
                                      (hour.From.Y + hour.To.Y) / 2) == hour.Color;
  }

  test::NoticeStandIn system;
  Retrieved counts;
  test::UniqueHook hook;
  TimeOfDay now{10, 8, 30};
  int clockReads = 0;
  std::unique_ptr<TMainForm> form;
  int closes = 0;
};

using Send = std::function<void(HWND)>;

Send Display(DWORD state, const GUID& setting = test::kConsoleDisplayState) {
  return [state, &setting](HWND w) { test::SendDisplayState(w, state, setting); };
}
Send Session(WPARAM code) {
  return [code](HWND w) { test::SendSessionChange(w, code); };
}

TEST_F(MainFormSeen, NoticesPauseAndResumeTheRun) {
  struct {
    const char* name;
    Send away, back;
    bool unseen;
    int direction;
  } cases[] = {
      {"display off", Display(0), Display(1), true, 0},
      {"session display off", Display(0, test::kSessionDisplayStatus),
       Display(1, test::kSessionDisplayStatus), true, 1},
      {"display dimmed", Display(2), Display(1), false, 0},
      {"console disconnected", Session(WTS_CONSOLE_DISCONNECT), Session(WTS_CONSOLE_CONNECT), true,
       1},
      {"remote disconnected", Session(WTS_REMOTE_DISCONNECT), Session(WTS_REMOTE_CONNECT), true, 0},
      {"locked", Session(WTS_SESSION_LOCK), Session(WTS_SESSION_UNLOCK), true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    system = test::NoticeStandIn{};
    closes = 0;
    now = {10, 8, 30};
    Start(BandStart{-500, c.direction});
    TMainForm& f = *form;
    const HWND window = Window();
    ASSERT_EQ(system.power.size(), 2u);
    ASSERT_EQ(system.sessions.size(), 1u);
    EXPECT_EQ(system.sessions[0].first, window);
    ASSERT_TRUE(f.Timermove.Enabled());
    ASSERT_TRUE(HandsShow(now));
    std::vector<bool> told;  // what the rest of the run hears (the start window)
    f.OnRunSeen = [&told](bool seen) { told.push_back(seen); };

    c.away(window);
    const int left = f.img1.Left(), reads = clockReads;
    counts = {};
    if (!c.unseen) {
      test::PumpApplication(1600);
      EXPECT_NE(f.img1.Left(), left) << "a dimmed display drifts on";
      EXPECT_GT(counts.paints, 0);
      EXPECT_GT(clockReads, reads) << "a dimmed display ticks on";
      EXPECT_TRUE(told.empty());
    } else {
      EXPECT_EQ(told, std::vector<bool>{false});
      for (ui::Timer* t : {&f.Timermove, &f.Timerrita, &f.Timer1, &f.Timer22})
        EXPECT_FALSE(t->Enabled());
      test::PumpApplication(1300);
      EXPECT_EQ(counts.paints, 0);
      EXPECT_EQ(counts.ticks, 0);
      EXPECT_EQ(f.img1.Left(), left);
      EXPECT_EQ(clockReads, reads);
      EXPECT_TRUE(f.Label1.Visible()) << "hidden only when seen again";

      // Input ends an unseen run at once.
      SendMessageA(window, WM_CHAR, 'a', 0);
      EXPECT_EQ(closes, 1);
      for (int i = 0; i < 5; ++i) MouseMove(i);
      EXPECT_EQ(closes, 1);
      MouseMove(5);
      EXPECT_EQ(closes, 2);

      now = {4, 20, 0};
      c.back(window);
      // At once: the hands of the time now, the band where it stood.
      EXPECT_TRUE(HandsShow(now));
      EXPECT_FALSE(HandsShow({10, 8, 30}));
      EXPECT_EQ(f.img1.Left(), left);
      EXPECT_EQ(MapDirection, c.direction);
      EXPECT_FALSE(f.Label1.Visible()) << "the credits line came back";
      EXPECT_EQ(told, (std::vector<bool>{false, true}));
      for (ui::Timer* t : {&f.Timermove, &f.Timerrita, &f.Timer1}) EXPECT_TRUE(t->Enabled());
      EXPECT_FALSE(f.Timer22.Enabled());
      counts = {};
      test::PumpApplication(450);
      const int moved = f.img1.Left() - left;
      EXPECT_EQ(moved > 0, c.direction == 1) << moved;
      EXPECT_GE(std::abs(moved), 1);
      EXPECT_LE(std::abs(moved), 6) << "a jump to catch up";
      EXPECT_GT(counts.paints, 0);
    }
    form.reset();
    // Both registrations undone, before the window went.
    EXPECT_EQ(system.powerUndone.size(), 2u);
    EXPECT_EQ(system.sessionsUndone, std::vector<HWND>{window});
    EXPECT_EQ(system.undoneAfterTheWindow, 0);
  }
}

// Unseen, the mouse-move count's period runs from a move on: nothing wakes
// the run until a move comes, and moves spread over more than a second do
// not end it.
TEST_F(MainFormSeen, UnseenTheCountPeriodStartsAtAMove) {
  Start(BandStart{-500, 0});
  TMainForm& f = *form;
  test::SendDisplayState(Window(), 0);
  EXPECT_FALSE(f.Timer1.Enabled());
  for (int i = 0; i < 5; ++i) MouseMove(i);
  EXPECT_TRUE(f.Timer1.Enabled());
  test::PumpApplication(1300);
  EXPECT_EQ(MouseMoveCount, 0);
  EXPECT_FALSE(f.Timer1.Enabled()) << "the count's timer goes on waking an unseen run";
  MouseMove(5);
  EXPECT_EQ(closes, 0);
}

// Where the notices cannot be had the run is as it always was.
TEST_F(MainFormSeen, WithoutNoticesTheRunDrifts) {
  struct {
    const char* name;
    bool powerPresent, sessionPresent, powerFails, sessionFails;
  } cases[] = {
      {"registering fails", true, true, true, true},
      {"calls missing", false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    system = test::NoticeStandIn{};
    system.powerPresent = c.powerPresent;
    system.sessionPresent = c.sessionPresent;
    system.powerFails = c.powerFails;
    system.sessionFails = c.sessionFails;
    Start(BandStart{-500, 0});
    const int left = form->img1.Left(), reads = clockReads;
    counts = {};
    test::PumpApplication(1600);
    EXPECT_LT(form->img1.Left(), left);
    EXPECT_GT(clockReads, reads);
    EXPECT_GT(counts.paints, 0);
    form.reset();
    EXPECT_TRUE(system.powerUndone.empty());
    EXPECT_TRUE(system.sessionsUndone.empty());
  }
}

}  // namespace
