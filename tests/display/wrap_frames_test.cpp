// The band's wrap as the screen shows it over real time: the run's windows
// run on their own timers while another thread grabs a row of the screen
// every few milliseconds, and each frame's column at the left edge is read
// back from the map. At 1:1 the jump tick stands still once (moving left the
// next step makes up for it with two pixels); a scaled display keeps its
// even pace through the wrap. Also after each activation a run can still
// have, which places the band anew, turned round, while the old hands,
// places and timers are still about: the start window's hand-over after
// another program took the foreground, the foreground passed to another
// monitor's display and back, and a display change that lays the display
// out at another scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "app/run_windows.h"
#include "display/HoraluxUnit.h"
#include "display/scrolling.h"
#include "saver/Horaluxscrunit1.h"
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

// The message loop until done holds, for at most ms; whether it did.
template <typename Done>
bool RunUntil(Done done, DWORD ms) {
  const DWORD end = GetTickCount() + ms;
  while (!done() && int(end - GetTickCount()) > 0) RunFor(20);
  return done();
}

// Another program's window, in front while it lives.
class OtherProgram {
 public:
  OtherProgram() {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    char command[] = "notepad.exe";
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_))
      return;
    WaitForInputIdle(pi_.hProcess, 5000);
    RunUntil([this] { return (window_ = FindWindowA("Notepad", nullptr)) != nullptr; }, 2000);
    if (window_) SetForegroundWindow(window_);
  }
  ~OtherProgram() {
    if (!pi_.hProcess) return;
    TerminateProcess(pi_.hProcess, 0);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
  }
  HWND Window() const { return window_; }

 private:
  PROCESS_INFORMATION pi_{};
  HWND window_ = nullptr;
};

// How the band last came to stand near the wrap.
enum class Activation {
  First,       // the first activation placed it there
  HandOver,    // another program took the foreground before the start window's
               // hand-over, which activated the run again
  RunWindows,  // after the hand-over, the foreground went to the other
               // monitor's display and came back
  ReLaid,      // a display change laid the display out at another scale
};

struct WrapCase {
  int dpi;
  int direction;
  Activation activation;
};

// One display of the run whose frames are checked: its pictures, the row of
// the screen grabbed, and the left-edge column after each step.
struct Watched {
  Watched(const char* name, MapPicture& img1, MapPicture& img2, MapBand& band, int x0, int width,
          int y, int windowTop)
      : name(name),
        img1(img1),
        img2(img2),
        band(band),
        x0(x0),
        width(width),
        y(y),
        windowTop(windowTop) {}
  const char* name;
  MapPicture& img1;
  MapPicture& img2;
  MapBand& band;
  int x0, width, y;  // the grabbed row, in screen coordinates
  int windowTop;     // the window's top on the screen
  std::vector<int> columns;
  std::atomic<int> steps{0};
  int placedAt = 0;  // steps before the last placing
  struct Frame {
    int steps;
    std::vector<uint32_t> row;
  };
  std::vector<Frame> frames;
  // The step, recorded (on the GUI thread; the grabber reads steps only).
  void Stepped() {
    columns.push_back(ColumnAtLeftEdge(img1.Left(), img2.Left(), img1.Width()));
    ++steps;
  }
};

// The forms the run makes, gone at the end however the test ends.
struct RunForms {
  ~RunForms() {
    ui::Application::Instance().DestroyForms();
    MainForm = nullptr;
    frmFullScreen = nullptr;
  }
};

// Checks one display's steps through the wrap and every frame grabbed of
// it; clean: the band's row of the grab, hand-free.
void CheckWrap(const Watched& w, const std::vector<uint32_t>& clean, int direction, int W,
               const BandDrift& drift, int before, bool designed) {
  const int firstChecked = w.placedAt + 2;  // the first step puts img2 beside img1
  const std::vector<int>& shown = w.columns;
  ASSERT_GT(int(shown.size()), firstChecked + 2 * before / drift.Pixels);

  // The steps themselves: through the wrap every step moves the view by
  // the drift's pixels; as designed one stands still and, moving left, the
  // one after it makes up for it.
  const int step = direction == 1 ? W - drift.Pixels : drift.Pixels;
  std::vector<int> moves;
  for (size_t k = size_t(firstChecked); k < shown.size(); ++k)
    moves.push_back((shown[k] - shown[k - 1] + W) % W);
  std::vector<int> even(moves.size(), step);
  if (designed) {
    const auto still = std::find(moves.begin(), moves.end(), 0);
    ASSERT_TRUE(still != moves.end() && still + 1 != moves.end())
        << "no jump tick with a step after it: " << testing::PrintToString(moves);
    const size_t at = size_t(still - moves.begin());
    even[at] = 0;
    if (direction != 1) even[at + 1] = 2;
  }
  EXPECT_EQ(moves, even);

  // The screen: each frame shows the band as the last step left it, or the
  // one before when its paint is still to come.
  std::set<int> candidates;
  for (int column : shown)
    for (int d = -3; d <= 3; ++d) candidates.insert((column + d + W) % W);
  const int margin = 16, span = w.width - 2 * margin;
  int checked = 0, unread = 0, wrong = 0;
  for (const Watched::Frame& frame : w.frames) {
    if (frame.steps <= firstChecked || frame.steps > int(shown.size())) continue;
    // The column whose band matches most of the row, away from the strips a
    // step uncovers.
    int best = -1, bestScore = 0;
    for (int o : candidates) {
      int score = 0;
      for (int x = margin; x < w.width - margin; ++x) score += frame.row[x] == clean[(o + x) % W];
      if (score > bestScore) best = o, bestScore = score;
    }
    if (bestScore * 10 < span * 9) {
      ++unread;  // caught mid-paint
      continue;
    }
    ++checked;
    const int now = shown[size_t(frame.steps) - 1], earlier = shown[size_t(frame.steps) - 2];
    if (best != now && best != earlier && wrong++ < 5)
      ADD_FAILURE() << "after step " << frame.steps << " the screen shows column " << best
                    << ", the steps left " << earlier << " then " << now;
  }
  std::printf("%s: %d frames read, %d caught mid-paint, %d steps\n", w.name, checked, unread,
              int(shown.size()));
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(checked, int(shown.size()) - firstChecked) << "too few frames to tell";
  EXPECT_LT(unread * 4, checked);
}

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
  // Laid out again, the display comes from the other end of the scales.
  const bool reLaid = c.activation == Activation::ReLaid;
  const int firstDpi = reLaid ? (c.dpi == 96 ? 192 : 96) : c.dpi;
  const double grow = scale.Factor() / ScaleForDpi(firstDpi).Factor();
  const bool twoMonitors = c.activation == Activation::RunWindows;
  // The other monitor's display in a corner, away from the main one's row.
  const ScreenRect corner{0, sh - 240, 320, sh};

  // What the forms' handlers record; made before the forms, which outlive
  // none of it.
  std::vector<std::unique_ptr<Watched>> watched;
  int closes = 0, activations = 0, otherActivations = 0;
  bool handedOver = false;
  ui::Application& app = ui::Application::Instance();
  app.Initialize();
  RunForms forms;
  auto monitorDpi = std::make_shared<int>(firstDpi);
  DisplayEnvironment environment;
  // The real clock: the hands move every second, as in a run.
  environment.Map = [] { return test::MapFileOf(ColumnPattern()); };
  environment.Monitors = [sw, sh, monitorDpi, twoMonitors, corner] {
    std::vector<MonitorArea> monitors{{{0, 0, sw, sh}, true, *monitorDpi}};
    if (twoMonitors) monitors.push_back({corner, false, *monitorDpi});
    return monitors;
  };
  environment.TwiceMap = [] {
    return MapBytes{test::TwiceMapJpeg().data(), test::TwiceMapJpeg().size()};
  };
  // Placed anew later, the band first drifts the other way, elsewhere; laid
  // out again, from where the new scale takes it near the wrap.
  const BandStart away{MapWidthAt(ScaleForDpi(firstDpi)) / 3, 1 - c.direction};
  environment.Starts =
      BandStarts::Fixed(c.activation == Activation::First ? BandStart{start, c.direction}
                        : reLaid ? BandStart{int(std::lround(start / grow)), c.direction}
                                 : away);
  app.CreateForm(MainForm, std::move(environment));
  TMainForm& f = *MainForm;
  f.OnClose = [&closes](ui::CloseAction& action) {
    ++closes;
    action = ui::CloseAction::None;
  };
  if (c.activation == Activation::HandOver || c.activation == Activation::RunWindows) {
    app.CreateForm(frmFullScreen);
    ConnectRunWindows(f, *frmFullScreen);
    frmFullScreen->OnHandOver = [&handedOver, connected = frmFullScreen->OnHandOver] {
      connected();
      handedOver = true;
    };
  }
  f.Run().Open();

  const int y = sh / 2;
  watched.push_back(std::make_unique<Watched>("MainForm", f.img1, f.img2, f.Band(), 0, sw, y, 0));
  Watched& main = *watched.front();
  f.Timermove.OnTimer = [&] {
    f.TimermoveTimer();
    main.Stepped();
  };
  if (twoMonitors) {
    ASSERT_EQ(f.Run().Windows().size(), 1u);
    TMonitorForm& other = *f.Run().Windows().front();
    watched.push_back(std::make_unique<Watched>(
        "the other monitor's display", other.img1, other.img2, other.Band(), corner.Left,
        corner.Width(), (corner.Top + corner.Bottom) / 2, corner.Top));
    Watched& second = *watched.back();
    other.Timermove.OnTimer = [&other, &second] {
      other.Display().Step();
      second.Stepped();
    };
    other.OnActivate = [&second, &otherActivations, activate = other.OnActivate] {
      activate();
      ++otherActivations;
      second.placedAt = second.steps;
    };
  }
  f.OnActivate = [&] {
    f.FormActivate();
    ++activations;
    main.placedAt = main.steps;
  };
  f.Show();

  switch (c.activation) {
    case Activation::First: break;
    case Activation::HandOver: {
      RunFor(500);
      OtherProgram other;
      ASSERT_TRUE(other.Window()) << "no other program's window";
      RunFor(300);
      f.Environment().Starts = BandStarts::Fixed(BandStart{start, c.direction});
      ASSERT_TRUE(RunUntil([&] { return handedOver; }, 6000)) << "no hand-over";
      ASSERT_TRUE(RunUntil([&] { return activations >= 2; }, 1000)) << "not placed anew";
      break;
    }
    case Activation::RunWindows: {
      ASSERT_TRUE(RunUntil([&] { return handedOver; }, 6000)) << "no hand-over";
      f.Environment().Starts = BandStarts::Fixed(BandStart{start, c.direction});
      TMonitorForm& other = *f.Run().Windows().front();
      SetForegroundWindow(other.Handle());
      ASSERT_TRUE(RunUntil([&] { return GetForegroundWindow() == other.Handle(); }, 2000))
          << "the other display never had the foreground";
      SetForegroundWindow(f.Handle());
      ASSERT_TRUE(RunUntil([&] { return activations >= 2; }, 2000)) << "not placed anew";
      // On a desk of its own the other display lies beside MainForm; here
      // it goes back above it, without the activation.
      SetWindowPos(other.Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      ASSERT_GE(otherActivations, 1) << "the other display not placed anew";
      break;
    }
    case Activation::ReLaid: {
      RunFor(300);
      *monitorDpi = c.dpi;
      PostMessageA(f.Handle(), WM_DISPLAYCHANGE, 24, MAKELPARAM(sw, sh));
      ASSERT_TRUE(RunUntil([&] { return f.Band().Scale() == scale; }, 2000)) << "not laid anew";
      main.placedAt = main.steps;
      break;
    }
  }
  EXPECT_EQ(closes, 0) << "the run ended";

  std::vector<std::vector<uint32_t>> clean;
  for (const auto& w : watched) {
    const int row = w->y - w->windowTop - w->img1.Top();
    ASSERT_TRUE(row >= 0 && row < w->img1.Height());
    ASSERT_EQ(w->band.Scale(), scale);
    std::vector<uint32_t> pixels(W);
    for (int x = 0; x < W; ++x) pixels[x] = w->band.Clean()->Pixel(x, row);
    clean.push_back(std::move(pixels));
  }

  std::atomic<bool> stop{false};
  std::thread grabber([&] {
    while (!stop) {
      for (const auto& w : watched) {
        const int k = w->steps;
        std::vector<uint32_t> pixels = GrabPixels(nullptr, w->x0, w->y, w->width, 1);
        if (k == w->steps) w->frames.push_back({k, std::move(pixels)});  // no step during the grab
      }
      Sleep(3);
    }
  });
  RunFor(DWORD(2 * before / drift.Pixels + 12) * drift.IntervalMs);
  stop = true;
  grabber.join();
  f.Timermove.SetEnabled(false);
  for (const auto& d : f.Run().Windows()) d->Timermove.SetEnabled(false);
  EXPECT_EQ(closes, 0) << "the run ended";

  for (size_t i = 0; i < watched.size(); ++i) {
    SCOPED_TRACE(watched[i]->name);
    CheckWrap(*watched[i], clean[i], c.direction, W, drift, before, scale.Designed());
  }
}

std::string CaseName(const testing::TestParamInfo<WrapCase>& info) {
  static const char* const kActivations[] = {"", "AfterHandOver", "AfterRunWindows", "ReLaid"};
  return std::to_string(info.param.dpi) + (info.param.direction == 1 ? "Right" : "Left") +
         kActivations[int(info.param.activation)];
}

using A = Activation;
INSTANTIATE_TEST_SUITE_P(DpiDirectionAndActivation, WrapFrames,
                         testing::Values(WrapCase{96, 0, A::First}, WrapCase{96, 1, A::First},
                                         WrapCase{96, 0, A::HandOver}, WrapCase{96, 1, A::HandOver},
                                         WrapCase{96, 0, A::RunWindows},
                                         WrapCase{96, 1, A::RunWindows}, WrapCase{96, 0, A::ReLaid},
                                         WrapCase{96, 1, A::ReLaid}, WrapCase{144, 0, A::First},
                                         WrapCase{144, 1, A::First}, WrapCase{144, 0, A::HandOver},
                                         WrapCase{144, 1, A::ReLaid}, WrapCase{192, 0, A::First},
                                         WrapCase{192, 1, A::First},
                                         WrapCase{192, 0, A::RunWindows},
                                         WrapCase{192, 1, A::HandOver},
                                         WrapCase{192, 0, A::ReLaid}),
                         CaseName);

}  // namespace
