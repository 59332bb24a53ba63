// Timer handlers that throw: the error reaches the user in the application's
// error box, titled with its title, and the message loop goes on; a handler
// that fails at every tick shows one box at a time. Under Wine.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/host_standin.h"
#include "support/message_pump.h"
#include "ui/application.h"
#include "ui/exception.h"
#include "ui/timer.h"

namespace {

struct Throwing {
  const char* name;
  void (*raise)();
  std::string text;  // shown in the box
};

std::ostream& operator<<(std::ostream& os, const Throwing& t) { return os << t.name; }

struct SeenBox {
  std::string title;
  std::string text;
  int callsWhenShown = 0;
  int callsWhenClosed = 0;
  int boxesAtOnce = 0;
};

class TimerError : public ::testing::TestWithParam<Throwing> {};

TEST_P(TimerError, GoesToTheErrorBoxAndTheLoopGoesOn) {
  constexpr int kFailures = 3;
  ui::Application& app = ui::Application::Instance();
  app.Initialize();

  std::atomic<int> calls{0};
  ui::Timer timer(20, true);
  timer.OnTimer = [&] {
    if (++calls == kFailures) timer.SetEnabled(false);
    GetParam().raise();
  };

  // Each box is left open for 15 intervals, then confirmed. Boxes beyond
  // those looked at are confirmed at once, so that boxes piling up on each
  // other cannot hang the test.
  std::vector<SeenBox> seen;
  std::atomic<bool> done{false}, loopEnded{false};
  std::thread watcher([&] {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!loopEnded) {
      const auto box = host::FindMessageBox(GetCurrentProcessId());
      if (seen.size() >= size_t(kFailures) || std::chrono::steady_clock::now() >= end) {
        done = true;
        if (box) PostMessageA(box->hwnd, WM_COMMAND, IDOK, 0);
        Sleep(10);
        continue;
      }
      if (!box) {
        Sleep(10);
        continue;
      }
      SeenBox s;
      s.title = box->title;
      s.text = box->text;
      s.callsWhenShown = calls;
      Sleep(300);
      s.boxesAtOnce = host::CountMessageBoxes(GetCurrentProcessId());
      s.callsWhenClosed = calls;
      seen.push_back(s);
      PostMessageA(box->hwnd, WM_COMMAND, IDOK, 0);
      while (IsWindow(box->hwnd) && std::chrono::steady_clock::now() < end) Sleep(10);
    }
  });
  while (!done) test::PumpMessages(20);
  timer.SetEnabled(false);
  loopEnded = true;
  watcher.join();

  ASSERT_EQ(seen.size(), size_t(kFailures)) << "boxes seen; handler calls: " << calls;
  EXPECT_EQ(calls, kFailures);
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE("box " + std::to_string(i + 1));
    EXPECT_EQ(seen[i].title, app.Title());
    EXPECT_EQ(seen[i].text, GetParam().text);
    EXPECT_EQ(seen[i].boxesAtOnce, 1);
    EXPECT_EQ(seen[i].callsWhenShown, int(i) + 1);
    EXPECT_EQ(seen[i].callsWhenClosed, int(i) + 1) << "the handler ran while its error showed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TimerError,
    ::testing::Values(
        Throwing{"library_error", [] { throw ui::Exception("Tick failed"); }, "Tick failed"},
        Throwing{"standard_error", [] { throw std::out_of_range("index 7"); }, "index 7"},
        Throwing{"not_an_exception", [] { throw 42; }, "Unknown error"}),
    [](const auto& info) { return std::string(info.param.name); });

// A handler may stop and free its own timer; the next timer still ticks.
TEST(Timer, AHandlerThatFreesItsTimer) {
  int first = 0, second = 0;
  auto* own = new ui::Timer(10, true);
  own->OnTimer = [&] {
    ++first;
    delete own;
  };
  ui::Timer other(10, true);
  other.OnTimer = [&] { ++second; };
  for (int i = 0; i < 50 && second < 5; ++i) test::PumpMessages(20);
  EXPECT_EQ(first, 1);
  EXPECT_GE(second, 5);
}

}  // namespace
