// The band's wrap as the screen shows it over real time: the display runs
// on its own timers while another thread grabs a row of the screen every
// few milliseconds, and each frame's column at the left edge is read back
// from the map. At 1:1 the jump tick stands still once (moving left the next
// step makes up for it with two pixels); a scaled display keeps its even
// pace through the wrap. Also after a second activation, which places the
// band anew, turned round, while the old hands and places are still about.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "display/HoraluxUnit.h"
#include "display/scrolling.h"
#include "support/map_file.h"
#include "support/screen_grab.h"
#include "support/twice_map_standin.h"
#include "ui/application.h"

namespace {

// Every column unlike its neighbours, so that a frame a column off is told.
const ui::Bitmap& ColumnPattern() {
  static ui::Bitmap picture = [] {
    ui::Bitmap b;
    b.SetSize(kMapWidth, kMapHeight);
    ui::Canvas& c = b.GetCanvas();
    for (int x = 0; x < kMapWidth; ++x) {
      const uint32_t h = uint32_t(x) * 2654435761u;
      c.FillRect(RECT{x, 0, x + 1, kMapHeight}, (h >> 8) & 0xFFFFFF);
    }
    return b;
  }();
  return picture;
}

// The message loop, for ms.
void RunFor(DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  for (int left; (left = int(end - GetTickCount())) > 0;) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(left), QS_ALLINPUT);
    ui::Application::Instance().ProcessMessages();
  }
}

struct WrapCase {
  int dpi;
  int direction;
  bool reactivated;
};

class WrapFrames : public testing::TestWithParam<WrapCase> {};

TEST_P(WrapFrames, EachFrameShowsTheBandAsItsStepsLeaveIt) {
  const WrapCase c = GetParam();
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  const BandScale scale = ScaleForDpi(c.dpi);
  const int W = MapWidthAt(scale);
  const BandDrift drift = DriftAt(scale);
  // A dozen steps before the wrap, from an odd place (a scaled step of two
  // pixels then does not land on the edge itself).
  const int before = 12 * drift.Pixels + 1;
  const int start = c.direction == 1 ? W - before : -W + before;

  DisplayEnvironment environment;
  // The real clock: the hands move every second, as in a run.
  environment.Map = [] { return test::MapFileOf(ColumnPattern()); };
  environment.Monitors = [sw, sh, c] {
    return std::vector<MonitorArea>{{{0, 0, sw, sh}, true, c.dpi}};
  };
  environment.TwiceMap = [] {
    return MapBytes{test::TwiceMapJpeg().data(), test::TwiceMapJpeg().size()};
  };
  // Reactivated, the band first drifts the other way, elsewhere.
  environment.Starts = BandStarts::Fixed(c.reactivated ? BandStart{W / 3, 1 - c.direction}
                                                       : BandStart{start, c.direction});
  TMainForm f(std::move(environment));
  f.OnClose = [](ui::CloseAction& action) { action = ui::CloseAction::None; };
  f.FinishCreation();

  // The left-edge column after each step, as the pictures stand.
  std::mutex lock;
  std::vector<int> columns;
  std::atomic<int> steps{0};
  f.Timermove.OnTimer = [&] {
    f.TimermoveTimer();
    std::lock_guard<std::mutex> hold(lock);
    columns.push_back(ColumnAtLeftEdge(f.img1.Left(), f.img2.Left(), W));
    ++steps;
  };
  int activations = 0, placedAt = 0;
  f.OnActivate = [&] {
    f.FormActivate();
    ++activations;
    placedAt = steps;
  };
  f.Show();
  if (c.reactivated) {
    RunFor(1500);
    f.Environment().Starts = BandStarts::Fixed(BandStart{start, c.direction});
    // Another program's window in front, then the run's again: placed anew.
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    char command[] = "notepad.exe";
    ASSERT_TRUE(
        CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    WaitForInputIdle(pi.hProcess, 5000);
    HWND other = nullptr;
    for (int i = 0; i < 100 && !other; ++i, RunFor(20)) other = FindWindowA("Notepad", nullptr);
    if (other) SetForegroundWindow(other);
    RunFor(300);
    SetForegroundWindow(f.Handle());
    RunFor(50);
    TerminateProcess(pi.hProcess, 0);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_TRUE(other) << "no other program's window";
    ASSERT_GE(activations, 2) << "not placed anew";
  }
  const int firstChecked = placedAt + 2;  // the first step puts img2 beside img1
  const int y = sh / 2;
  const int row = y - f.img1.Top();
  ASSERT_TRUE(row >= 0 && row < f.img1.Height());
  std::vector<uint32_t> clean(W);
  for (int x = 0; x < W; ++x) clean[x] = f.Band().Clean()->Pixel(x, row);

  struct Frame {
    int steps;
    std::vector<uint32_t> row;
  };
  std::vector<Frame> frames;
  std::atomic<bool> stop{false};
  std::thread grabber([&] {
    while (!stop) {
      const int k = steps;
      std::vector<uint32_t> pixels = GrabPixels(nullptr, 0, y, sw, 1);
      if (k == steps) frames.push_back({k, std::move(pixels)});  // no step during the grab
      Sleep(3);
    }
  });
  RunFor(DWORD(2 * before / drift.Pixels + 12) * drift.IntervalMs);
  stop = true;
  grabber.join();
  f.Timermove.SetEnabled(false);

  std::vector<int> shown;
  {
    std::lock_guard<std::mutex> hold(lock);
    shown = columns;
  }
  ASSERT_GT(int(shown.size()), firstChecked + 2 * before / drift.Pixels);

  // The steps themselves: through the wrap every step moves the view by the
  // drift's pixels; as designed one stands still and, moving left, the one
  // after it makes up for it.
  const int step = c.direction == 1 ? W - drift.Pixels : drift.Pixels;
  std::vector<int> moves;
  for (size_t k = size_t(firstChecked); k < shown.size(); ++k)
    moves.push_back((shown[k] - shown[k - 1] + W) % W);
  std::vector<int> even(moves.size(), step);
  if (scale.Designed()) {
    const auto still = std::find(moves.begin(), moves.end(), 0);
    ASSERT_NE(still, moves.end()) << "no jump tick";
    const size_t at = size_t(still - moves.begin());
    ASSERT_LT(at + 1, moves.size()) << "no step after the jump tick";
    even[at] = 0;
    if (c.direction != 1) even[at + 1] = 2;
  }
  EXPECT_EQ(moves, even);

  // The screen: each frame shows the band as the last step left it, or the
  // one before when its paint is still to come.
  std::set<int> candidates;
  for (int column : shown)
    for (int d = -3; d <= 3; ++d) candidates.insert((column + d + W) % W);
  int checked = 0, unread = 0, wrong = 0;
  for (const Frame& frame : frames) {
    if (frame.steps <= firstChecked || frame.steps > int(shown.size())) continue;
    // The column whose band matches most of the row, away from the strips
    // a step uncovers.
    int best = -1, bestScore = 0;
    for (int o : candidates) {
      int score = 0;
      for (int x = 16; x < sw - 16; ++x) score += frame.row[x] == clean[(o + x) % W];
      if (score > bestScore) best = o, bestScore = score;
    }
    if (bestScore * 10 < (sw - 32) * 9) {
      ++unread;  // caught mid-paint
      continue;
    }
    ++checked;
    const int now = shown[size_t(frame.steps) - 1], earlier = shown[size_t(frame.steps) - 2];
    if (best != now && best != earlier && wrong++ < 5)
      ADD_FAILURE() << "after step " << frame.steps << " the screen shows column " << best
                    << ", the steps left " << earlier << " then " << now;
  }
  std::printf("%d frames read, %d caught mid-paint, %d steps\n", checked, unread,
              int(shown.size()));
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(checked, int(shown.size()) - firstChecked) << "too few frames to tell";
  EXPECT_LT(unread * 4, checked);
}

INSTANTIATE_TEST_SUITE_P(DpiAndDirection, WrapFrames,
                         testing::Values(WrapCase{96, 0, false}, WrapCase{96, 1, false},
                                         WrapCase{96, 0, true}, WrapCase{96, 1, true},
                                         WrapCase{144, 0, false}, WrapCase{144, 1, false},
                                         WrapCase{192, 0, false}, WrapCase{192, 1, false},
                                         WrapCase{192, 0, true}),
                         [](const testing::TestParamInfo<WrapCase>& info) {
                           return std::to_string(info.param.dpi) +
                                  (info.param.direction == 1 ? "Right" : "Left") +
                                  (info.param.reactivated ? "Reactivated" : "");
                         });

}  // namespace
