// The displays on a desktop of several monitors, in-process with a monitor
// list put in place of the system's: where each display lies and what it
// shows, that one hand tick, one mouse-move count and one end serve them
// all, and how they follow a change of the monitors (WM_DISPLAYCHANGE).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "base/bmp_layout.h"
#include "display/HoraluxUnit.h"
#include "display/monitor_displays.h"
#include "display/scrolling.h"
#include "display/twice_map.h"
#include "picture/jpeg_maker.h"
#include "support/app_pump.h"
#include "support/map_file.h"
#include "support/message_pump.h"
#include "support/system_notices.h"
#include "support/twice_map_standin.h"
#include "ui/application.h"

namespace {

constexpr ScreenRect kPrimary{0, 0, 1920, 1080};
constexpr ScreenRect kLeft{-1280, 0, 0, 1024};
constexpr ScreenRect kAbovePortrait{0, -1920, 1080, 0};  // taller than the picture
constexpr ScreenRect kRight{1920, 200, 3520, 1100};

const ui::Bitmap& TestPicture() {
  static ui::Bitmap picture = [] {
    ui::Bitmap b;
    b.SetSize(kMapWidth, kMapHeight);
    ui::Canvas& c = b.GetCanvas();
    for (int x = 0; x < kMapWidth; x += 7)
      c.FillRect(RECT{x, 0, x + 7, kMapHeight}, uint32_t(0x203040 + (x % 1400) * 0x000101));
    return b;
  }();
  return picture;
}

using test::TwiceMapJpeg;

RECT WindowRect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

bool Covers(HWND h, const ScreenRect& s) {
  const RECT r = WindowRect(h);
  return r.left == s.Left && r.top == s.Top && r.right == s.Right && r.bottom == s.Bottom;
}

std::string Text(HWND h) {
  const RECT r = WindowRect(h);
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

BOOL CALLBACK CountMonitorWindow(HWND h, LPARAM count) {
  char cls[32] = {};
  GetClassNameA(h, cls, sizeof cls);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid == GetCurrentProcessId() && std::strcmp(cls, "TMonitorForm") == 0 && IsWindowVisible(h))
    ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Visible windows of the other monitors' displays in this process.
int ShownMonitorWindows() {
  int n = 0;
  EnumWindows(CountMonitorWindow, reinterpret_cast<LPARAM>(&n));
  return n;
}

class ManyMonitors : public testing::Test {
 protected:
  void SetUp() override { MakeMain(); }
  void MakeMain() {
    DisplayEnvironment environment;
    environment.LocalTime = [this] {
      ++clockReads;
      return now;
    };
    environment.Monitors = [this] { return monitors; };
    environment.TwiceMap = [this] { return twiceMap; };
    // Unless a test gives the stored map, the test picture stands for it.
    environment.Map = [this] {
      return storedMap.Data ? storedMap : test::MapFileOf(TestPicture());
    };
    main = std::make_unique<TMainForm>(std::move(environment));
    main->OnClose = [this](ui::CloseAction& action) {
      ++closes;
      action = ui::CloseAction::None;
    };
    main->FinishCreation();
  }
  void TearDown() override {
    main->Run().Close();
    main.reset();
  }
  // As the run does it: the other displays first, then the loop shows
  // MainForm. The timers stop, so that the test takes every step itself.
  void Open() {
    main->Run().Open();
    main->Show();
    StopTimers();
  }
  void StopTimers() {
    for (ui::Timer* t : {&main->Timer1, &main->Timermove, &main->Timer22, &main->Timerrita})
      t->SetEnabled(false);
    for (const auto& d : MonitorDisplays()) d->Timermove.SetEnabled(false);
  }
  const std::vector<std::unique_ptr<TMonitorForm>>& MonitorDisplays() const {
    return main->Run().Windows();
  }
  // As the system tells of new monitors; the re-lay follows the message.
  void ChangeMonitors(std::vector<MonitorArea> now) {
    monitors = std::move(now);
    SendMessageA(main->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080));
    test::PumpApplication(0);
  }
  // A mouse move over a display's visible picture, where the panel shows it.
  template <typename Display>
  void MoveOverPicture(Display& f) {
    const int x = f.img1.Left() > 0 && f.img1.Left() < 200 ? f.img1.Left() + 20 : 100;
    SendMessageA(f.Panelbild.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, f.Panelbild.Height() / 2));
  }

  std::vector<MonitorArea> monitors{{kLeft, false}, {kPrimary, true}, {kAbovePortrait, false}};
  TimeOfDay now{10, 8, 30};
  int clockReads = 0;
  MapBytes twiceMap;   // none, unless a test gives one
  MapBytes storedMap;  // the 1:1 map as the program carries it, a BMP file
  std::unique_ptr<TMainForm> main;
  int closes = 0;
};

TEST_F(ManyMonitors, EachMonitorGetsItsOwnBandWithoutTakingTheFront) {
  const int mainDirection = [&] {
    Open();
    return MapDirection;
  }();
  const auto& others = MonitorDisplays();
  ASSERT_EQ(others.size(), 2u);
  EXPECT_TRUE(Covers(main->Handle(), kPrimary)) << Text(main->Handle());
  EXPECT_EQ(main->img1.Top(), -60);
  EXPECT_TRUE(main->Label1.Visible()) << "the credits belong on the primary";
  EXPECT_EQ(GetActiveWindow(), main->Handle()) << "keys must reach MainForm";
  EXPECT_EQ(MapDirection, mainDirection) << "another display changed MainForm's direction";

  struct Want {
    ScreenRect rect;
    int bandTop;
  };
  const Want wants[] = {{kLeft, 512 - 600}, {kAbovePortrait, 960 - 600}};
  for (size_t i = 0; i < 2; ++i) {
    TMonitorForm& d = *others[i];
    SCOPED_TRACE(testing::Message() << "display " << i << " at " << Text(d.Handle()));
    EXPECT_EQ(d.Band().Clean(), main->Band().Clean()) << "not MainForm's hand-free map";
    EXPECT_TRUE(Covers(d.Handle(), wants[i].rect));
    EXPECT_TRUE(IsWindowVisible(d.Handle()));
    EXPECT_TRUE(GetWindowLongA(d.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongA(d.Handle(), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_FALSE(d.Active());
    EXPECT_EQ(d.Panelbild.Height(), wants[i].rect.Height());
    EXPECT_EQ(d.img1.Top(), wants[i].bandTop);
    EXPECT_EQ(d.img2.Top(), wants[i].bandTop);
    EXPECT_GE(d.img1.Left(), 0);
    EXPECT_LT(d.img1.Left(), kMapWidth);
    EXPECT_TRUE(d.Band().Direction() == 0 || d.Band().Direction() == 1);
    EXPECT_EQ(d.img2.Picture().Pixel(1234, 567), TestPicture().Pixel(1234, 567));
    // Its two pictures alone: credits on the primary only, and no hand-free
    // copy per monitor that nothing uses.
    EXPECT_EQ(d.Panelbild.Children().size(), 2u);
  }
  // Seeded once: a display seeded again at once would repeat a start place.
  EXPECT_FALSE(main->img1.Left() == others[0]->img1.Left() &&
               others[0]->img1.Left() == others[1]->img1.Left());
}

TEST_F(ManyMonitors, TheirTimersLeaveCountHandsAndCreditsToMainForm) {
  main->Run().Open();
  main->Show();
  for (const auto& d : MonitorDisplays()) EXPECT_TRUE(d->Timermove.Enabled());
  // Running for two seconds: the count emptied and the clock read about
  // once a second, as by MainForm's timers alone.
  int resets = 0;
  ui::Timer driver(40, true);
  driver.OnTimer = [&] {
    resets += MouseMoveCount == 0;
    MouseMoveCount = 1;
  };
  MouseMoveCount = 1;
  clockReads = 0;
  test::PumpApplication(2100);
  driver.SetEnabled(false);
  EXPECT_GE(resets, 1);
  EXPECT_LE(resets, 3) << "a second count reset";
  EXPECT_GE(clockReads, 1);
  EXPECT_LE(clockReads, 3) << "a second hand tick";
  // Clicked, another monitor's display is activated: it places its own band
  // anew on its own monitor and leaves MainForm's band as it was.
  TMonitorForm& d = *MonitorDisplays()[0];
  StopTimers();
  MapDirection = 7;
  const int mainLeft = main->img1.Left();
  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  std::vector<int> lefts;
  for (int i = 0; i < 4; ++i) {
    SetActiveWindow(other);
    SetActiveWindow(d.Handle());
    ASSERT_TRUE(d.Active());
    lefts.push_back(d.img1.Left());
  }
  DestroyWindow(other);
  EXPECT_TRUE(lefts[0] != lefts[1] || lefts[1] != lefts[2] || lefts[2] != lefts[3]);
  EXPECT_TRUE(Covers(d.Handle(), kLeft)) << Text(d.Handle());
  EXPECT_EQ(d.img1.Top(), 512 - 600);
  EXPECT_EQ(MapDirection, 7);
  EXPECT_EQ(main->img1.Left(), mainLeft);
  d.Timermove.SetEnabled(false);
  // Each band steps its own way.
  const int left = d.img1.Left();
  for (int i = 0; i < 3; ++i) d.Timermove.OnTimer();
  // Three steps from a start in 0..W-1 jump only moving right from the end.
  if (!(d.Band().Direction() == 1 && left > kMapWidth - 3)) {
    EXPECT_EQ(d.img1.Left() - left, d.Band().Direction() == 1 ? 3 : -3);
  }
}

TEST_F(ManyMonitors, OneHandTickDrawsTheSameHandsOnEveryDisplay) {
  Open();
  main->TimerritaTimer();
  const HandStroke hour = ClockStrokes({10, 8, 30})[0];
  const int hx = (hour.From.X + hour.To.X) / 2, hy = (hour.From.Y + hour.To.Y) / 2;
  ASSERT_NE(main->img1.Picture().Pixel(hx, hy), TestPicture().Pixel(hx, hy)) << "no hand drawn";
  const size_t bytes = size_t(TestPicture().Stride()) * kMapHeight;
  ui::Bitmap& shown = main->img1.Picture();
  for (const auto& d : MonitorDisplays())
    for (MapPicture* p : {&d->img1, &d->img2}) {
      ui::Bitmap& b = p->Picture();
      ASSERT_EQ(b.Width(), kMapWidth);
      EXPECT_EQ(std::memcmp(b.Bits(), shown.Bits(), bytes), 0) << "not the hands of this tick";
    }
  // The next tick takes the old hands away everywhere.
  now = {3, 0, 0};
  main->TimerritaTimer();
  for (const auto& d : MonitorDisplays()) {
    EXPECT_EQ(d->img1.Picture().Pixel(hx, hy), main->img1.Picture().Pixel(hx, hy));
    EXPECT_EQ(std::memcmp(d->img2.Picture().Bits(), main->img1.Picture().Bits(), bytes), 0);
  }
}

// Unseen, no display steps and no hand tick runs; seen again the hands are
// of the time then at once, and every band drifts on from where it stood.
TEST_F(ManyMonitors, AnUnseenRunStopsEveryDisplayAndResumesWhereItStood) {
  Open();
  main->Timerrita.SetEnabled(true);
  for (BandDisplay* d : main->Run().Displays()) d->StartDrift();
  // One notice to MainForm's window, as the system sends it, covers them all.
  test::SendDisplayState(main->Handle(), 0);
  EXPECT_FALSE(main->Timerrita.Enabled());
  EXPECT_FALSE(main->Timermove.Enabled());
  for (const auto& d : MonitorDisplays()) EXPECT_FALSE(d->Timermove.Enabled());
  // The credits line goes once seen again (hidden now, it would paint).
  EXPECT_FALSE(main->Timer22.Enabled());
  // A display opened while unseen stays still too.
  monitors.push_back({kRight, false});
  ChangeMonitors(monitors);
  ASSERT_EQ(MonitorDisplays().size(), 3u);
  EXPECT_FALSE(MonitorDisplays()[2]->Timermove.Enabled());
  const int mainLeft = main->img1.Left(), otherLeft = MonitorDisplays()[0]->img1.Left();

  now = {4, 20, 0};
  const int reads = clockReads;
  test::SendDisplayState(main->Handle(), 1);
  EXPECT_EQ(clockReads, reads + 1) << "the hands wait for the next tick";
  EXPECT_TRUE(main->Timerrita.Enabled());
  EXPECT_TRUE(main->Timermove.Enabled());
  for (const auto& d : MonitorDisplays()) EXPECT_TRUE(d->Timermove.Enabled());
  EXPECT_EQ(main->img1.Left(), mainLeft);
  EXPECT_EQ(MonitorDisplays()[0]->img1.Left(), otherLeft);
  EXPECT_FALSE(main->Label1.Visible()) << "the credits line is back once seen";
  const HandStroke hour = ClockStrokes(now)[0];
  const int hx = (hour.From.X + hour.To.X) / 2, hy = (hour.From.Y + hour.To.Y) / 2;
  EXPECT_NE(main->img1.Picture().Pixel(hx, hy), TestPicture().Pixel(hx, hy));
  EXPECT_NE(MonitorDisplays()[0]->img1.Picture().Pixel(hx, hy), TestPicture().Pixel(hx, hy));
}

TEST_F(ManyMonitors, MovesOverAnyMonitorCountOnceForAll) {
  Open();
  test::PumpApplication(0);
  // Pictures where the panels can show them (img2 leaves its designer place
  // at the first step).
  main->Timermove.OnTimer();
  for (const auto& d : MonitorDisplays()) d->Timermove.OnTimer();
  TMonitorForm& left = *MonitorDisplays()[0];
  TMonitorForm& above = *MonitorDisplays()[1];
  MouseMoveCount = 0;
  MoveOverPicture(*main);
  MoveOverPicture(left);
  MoveOverPicture(above);
  MoveOverPicture(left);
  MoveOverPicture(*main);
  EXPECT_EQ(MouseMoveCount, 5);
  EXPECT_EQ(closes, 0) << "five moves must not end the run";
  MoveOverPicture(above);
  EXPECT_EQ(closes, 1) << "the sixth move, over another monitor, must end the run";
  // MainForm's reset empties the one count.
  main->Timer1.OnTimer();
  EXPECT_EQ(MouseMoveCount, 0);
}

TEST_F(ManyMonitors, ClosingAnyDisplayClosesMainFormOnce) {
  Open();
  TMonitorForm& left = *MonitorDisplays()[0];
  SendMessageA(left.Handle(), WM_CHAR, 'q', 0);
  EXPECT_EQ(closes, 1) << "a key typed on another monitor's display";
  SendMessageA(MonitorDisplays()[1]->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(closes, 2) << "another display closed by the system";
  // Its own window stays until the run ends; MainForm decides.
  EXPECT_TRUE(IsWindowVisible(left.Handle()));
  SendMessageA(left.Handle(), WM_KEYDOWN, VK_SHIFT, 0);
  EXPECT_EQ(closes, 2) << "a key without a character";
}

TEST_F(ManyMonitors, FollowsMonitorsAddedRemovedAndResized) {
  Open();
  ASSERT_EQ(ShownMonitorWindows(), 2);
  TMonitorForm* leftDisplay = MonitorDisplays()[0].get();
  const int leftBand = leftDisplay->img1.Left();

  // The portrait monitor goes, one right of the primary comes: the left
  // display is untouched, the other one moves there.
  TMonitorForm* moved = MonitorDisplays()[1].get();
  ChangeMonitors({{kPrimary, true}, {kLeft, false}, {kRight, false}});
  ASSERT_EQ(MonitorDisplays().size(), 2u);
  EXPECT_EQ(MonitorDisplays()[0].get(), leftDisplay);
  EXPECT_EQ(leftDisplay->img1.Left(), leftBand) << "an unchanged monitor's band was placed anew";
  EXPECT_EQ(MonitorDisplays()[1].get(), moved);
  EXPECT_TRUE(Covers(moved->Handle(), kRight)) << Text(moved->Handle());
  EXPECT_EQ(moved->img1.Top(), 450 - 600);
  EXPECT_EQ(ShownMonitorWindows(), 2);

  // Down to the primary alone: no display window is left behind.
  ChangeMonitors({{kPrimary, true}});
  EXPECT_TRUE(MonitorDisplays().empty());
  EXPECT_EQ(ShownMonitorWindows(), 0);
  main->TimerritaTimer();  // draws for MainForm alone, none of the closed

  // A monitor plugged in during the run gets a band of its own, with hands
  // from the next tick; its random direction is its own.
  MapDirection = 7;  // moves MainForm's band left, as 0 does
  ChangeMonitors({{kPrimary, true}, {kAbovePortrait, false}});
  EXPECT_EQ(MapDirection, 7) << "a new display changed MainForm's direction";
  ASSERT_EQ(MonitorDisplays().size(), 1u);
  TMonitorForm& added = *MonitorDisplays()[0];
  EXPECT_TRUE(Covers(added.Handle(), kAbovePortrait)) << Text(added.Handle());
  EXPECT_EQ(added.img1.Top(), 360);
  EXPECT_TRUE(added.Timermove.Enabled());
  EXPECT_EQ(added.Band().Clean(), main->Band().Clean());
  main->TimerritaTimer();
  const size_t bytes = size_t(TestPicture().Stride()) * kMapHeight;
  EXPECT_EQ(std::memcmp(added.img1.Picture().Bits(), main->img1.Picture().Bits(), bytes), 0);

  // The primary resized: MainForm covers it again, its band centred anew.
  ChangeMonitors({{{0, 0, 1600, 1300}, true}, {kAbovePortrait, false}});
  EXPECT_TRUE(Covers(main->Handle(), {0, 0, 1600, 1300})) << Text(main->Handle());
  EXPECT_EQ(main->img1.Top(), 50);
  EXPECT_EQ(main->img2.Top(), 50);
  EXPECT_EQ(MonitorDisplays()[0].get(), &added);

  // None of it ends the run or takes the keyboard from MainForm.
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(GetActiveWindow(), main->Handle());
  // A change the others hear of re-lays nothing more.
  SendMessageA(added.Handle(), WM_DISPLAYCHANGE, 32, 0);
  test::PumpApplication(0);
  EXPECT_EQ(MonitorDisplays().size(), 1u);
  // Whichever display hears of it, MainForm re-lays them all, after the
  // message; one re-lay answers both.
  monitors = {{kPrimary, true}};
  SendMessageA(added.Handle(), WM_DISPLAYCHANGE, 32, 0);
  SendMessageA(main->Handle(), WM_DISPLAYCHANGE, 32, 0);
  EXPECT_EQ(MonitorDisplays().size(), 1u) << "re-laid inside the message";
  test::PumpApplication(0);
  EXPECT_TRUE(MonitorDisplays().empty());
}

TEST_F(ManyMonitors, OneMonitorMeansMainFormAlone) {
  monitors = {{kPrimary, true}};
  Open();
  EXPECT_TRUE(MonitorDisplays().empty());
  EXPECT_EQ(ShownMonitorWindows(), 0);
  // A mirrored monitor shows MainForm already.
  ChangeMonitors({{kPrimary, true}, {kPrimary, false}});
  EXPECT_EQ(ShownMonitorWindows(), 0);
}

// What a display shows at its scale: the map's size, the band's top, the
// drift; the face 1 hour hand's middle of this tick at that scale, which
// the clean map does not have.
struct AtScale {
  int quarters, bandTop;
};
void ExpectAtScale(const MapBand& band, const MapPicture& img1, const ui::Timer& timer,
                   const AtScale& want) {
  const BandScale scale{want.quarters};
  EXPECT_EQ(band.Scale(), scale);
  EXPECT_EQ(img1.Width(), MapWidthAt(scale));
  EXPECT_EQ(img1.Height(), MapHeightAt(scale));
  EXPECT_EQ(img1.Top(), want.bandTop);
  EXPECT_EQ(timer.Interval(), DriftAt(scale).IntervalMs);
}
bool ShowsHourHand(const MapPicture& img1, BandScale scale, TimeOfDay t) {
  const HandStroke hour = ClockStrokes(t, scale.Factor())[0];
  const int x = (hour.From.X + hour.To.X) / 2, y = (hour.From.Y + hour.To.Y) / 2;
  return img1.Picture().Pixel(x, y) == kWhite;
}

TEST_F(ManyMonitors, DisplaysOfDifferentScalesShareOnePicturePerScale) {
  twiceMap = {TwiceMapJpeg().data(), TwiceMapJpeg().size()};
  monitors = {{kPrimary, true, 96},
              {kLeft, false, 192},
              {kAbovePortrait, false, 144},
              {kRight, false, 192}};
  Open();
  ASSERT_EQ(MonitorDisplays().size(), 3u);
  TMonitorForm &left = *MonitorDisplays()[0], &above = *MonitorDisplays()[1],
               &right = *MonitorDisplays()[2];
  ExpectAtScale(main->Band(), main->img1, main->Timermove, {4, -60});
  ExpectAtScale(left.Band(), left.img1, left.Timermove, {8, 512 - 1200});
  ExpectAtScale(above.Band(), above.img1, above.Timermove, {6, 960 - 900});
  ExpectAtScale(right.Band(), right.img1, right.Timermove, {8, 450 - 1200});
  EXPECT_EQ(left.Band().Clean(), right.Band().Clean()) << "a picture per display, not per scale";
  EXPECT_NE(left.Band().Clean(), above.Band().Clean());
  EXPECT_NE(left.Band().Clean(), main->Band().Clean());

  // One tick: every display its hands at its own scale.
  main->TimerritaTimer();
  EXPECT_EQ(clockReads, 1);
  EXPECT_TRUE(ShowsHourHand(main->img1, BandScale{4}, now));
  for (TMonitorForm* d : {&left, &above, &right}) {
    SCOPED_TRACE(testing::Message() << "display at " << Text(d->Handle()));
    EXPECT_TRUE(ShowsHourHand(d->img1, d->Band().Scale(), now));
    EXPECT_TRUE(ShowsHourHand(d->img2, d->Band().Scale(), now));
    EXPECT_FALSE(ShowsHourHand(d->img1, d->Band().Scale(), {3, 0, 0})) << "hands of another time";
  }
  const size_t bytes = size_t(left.img1.Picture().Stride()) * MapHeightAt({8});
  EXPECT_EQ(std::memcmp(left.img1.Picture().Bits(), right.img1.Picture().Bits(), bytes), 0);
  // Each band drifts at its scale's speed.
  for (TMonitorForm* d : {&left, &above}) {
    d->img1.SetLeft(100);  // far from a jump either way
    d->Timermove.OnTimer();
    const int pixels = DriftAt(d->Band().Scale()).Pixels;
    EXPECT_EQ(d->img1.Left(), d->Band().Direction() == 1 ? 100 + pixels : 100 - pixels);
  }
}

// Wine never sends WM_DPICHANGED: the test changes the density the monitor
// list reports and sends it itself, to another monitor's display and to
// MainForm, there and back.
TEST_F(ManyMonitors, DpiChangeReLaysTheDisplayAtItsNewScaleAndBack) {
  twiceMap = {TwiceMapJpeg().data(), TwiceMapJpeg().size()};
  monitors = {{kPrimary, true, 96}, {kLeft, false, 96}};
  Open();
  ASSERT_EQ(MonitorDisplays().size(), 1u);
  TMonitorForm& left = *MonitorDisplays()[0];
  left.img1.SetLeft(1000);
  left.img2.SetLeft(1000 - kMapWidth);
  const int direction = left.Band().Direction();
  RECT offered{-640, 0, 0, 512};  // what the system would suggest; the display keeps its monitor
  auto changeDpi = [&](HWND window, size_t monitor, int dpi) {
    monitors[monitor].Dpi = dpi;
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&offered));
    EXPECT_FALSE(
        ShowsHourHand(window == main->Handle() ? main->img1 : left.img1, ScaleForDpi(dpi), now))
        << "re-laid inside the message";
    test::PumpApplication(0);
  };

  changeDpi(left.Handle(), 1, 192);
  ASSERT_EQ(MonitorDisplays().size(), 1u);
  EXPECT_EQ(MonitorDisplays()[0].get(), &left) << "the display was replaced, not re-laid";
  EXPECT_TRUE(Covers(left.Handle(), kLeft)) << Text(left.Handle());
  ExpectAtScale(left.Band(), left.img1, left.Timermove, {8, 512 - 1200});
  EXPECT_EQ(left.img1.Left(), 2000) << "the same part of the map in place";
  EXPECT_EQ(left.img2.Left(), 2000 - 10012);
  EXPECT_EQ(left.Band().Direction(), direction);
  EXPECT_TRUE(ShowsHourHand(left.img1, BandScale{8}, now)) << "no hands until the next tick";
  ExpectAtScale(main->Band(), main->img1, main->Timermove, {4, -60});

  changeDpi(left.Handle(), 1, 96);
  ExpectAtScale(left.Band(), left.img1, left.Timermove, {4, 512 - 600});
  EXPECT_EQ(left.img1.Left(), 1000);
  EXPECT_EQ(left.Band().Clean(), main->Band().Clean());

  // MainForm's own monitor: its pictures, its hand-free copy, the credits.
  changeDpi(main->Handle(), 0, 192);
  ExpectAtScale(main->Band(), main->img1, main->Timermove, {8, 540 - 1200});
  EXPECT_TRUE(Covers(main->Handle(), kPrimary)) << Text(main->Handle());
  EXPECT_EQ(main->imgrita1.Picture().Width(), 10012);
  EXPECT_FALSE(ShowsHourHand(main->imgrita1, BandScale{8}, now)) << "hands on the clean copy";
  EXPECT_TRUE(ShowsHourHand(main->img2, BandScale{8}, now));
  EXPECT_EQ(main->Label1.font.height, -32);
  EXPECT_EQ(main->Label1.Left(), 16);
  changeDpi(main->Handle(), 0, 96);
  ExpectAtScale(main->Band(), main->img1, main->Timermove, {4, -60});
  EXPECT_EQ(main->imgrita1.Picture().Width(), kMapWidth);
  EXPECT_EQ(main->Label1.font.height, -16);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(GetActiveWindow(), main->Handle());
}

// A missing or damaged twice-size map: every display shows the map at 1:1
// as at 96 dpi, with its hands; nothing of the damaged picture shows.
TEST_F(ManyMonitors, WithoutAGoodTwiceSizeMapEveryDisplayShowsTheMapAtOneToOne) {
  const Bytes cut = Truncated(TwiceMapJpeg(), TwiceMapJpeg().size() * 3 / 4);
  for (const MapBytes bad : {MapBytes{}, MapBytes{cut.data(), cut.size()}}) {
    SCOPED_TRACE(bad.Data ? "cut short" : "missing");
    main->Run().Close();
    twiceMap = bad;
    MakeMain();
    monitors = {{kPrimary, true, 192}, {kLeft, false, 144}};
    Open();
    ASSERT_EQ(MonitorDisplays().size(), 1u);
    TMonitorForm& left = *MonitorDisplays()[0];
    ExpectAtScale(main->Band(), main->img1, main->Timermove, {4, -60});
    ExpectAtScale(left.Band(), left.img1, left.Timermove, {4, 512 - 600});
    EXPECT_EQ(main->Label1.font.height, -16);
    main->TimerritaTimer();
    EXPECT_TRUE(ShowsHourHand(main->img1, BandScale{4}, now));
    EXPECT_TRUE(ShowsHourHand(left.img1, BandScale{4}, now));
    EXPECT_EQ(left.img2.Picture().Pixel(1234, 567), TestPicture().Pixel(1234, 567));
  }
}

}  // namespace

// A damaged stored map: above 100 % the twice-size map alone serves; at
// 100 % the twice-size map decoded at half its size stands in; only when
// that fails too does the stored map's error show.
TEST_F(ManyMonitors, ADamagedStoredMapGivesWayToTheTwiceSizeMap) {
  // A header that promises more pixels than follow, and no BMP at all.
  std::vector<uint8_t> cutBmp(bmp::kHeadersSize + 1000, 0);
  bmp::Header header;
  header.width = kMapWidth;
  header.height = kMapHeight;
  header.fileSize = uint32_t(bmp::kHeadersSize + bmp::Stride(kMapWidth, 24) * kMapHeight);
  bmp::WriteHeader(cutBmp.data(), header);
  const std::vector<uint8_t> notBmp(4000, 0x5A);
  const Bytes cutJpeg = Truncated(TwiceMapJpeg(), TwiceMapJpeg().size() * 3 / 4);
  const MapBytes goodTwice{TwiceMapJpeg().data(), TwiceMapJpeg().size()},
      badTwice{cutJpeg.data(), cutJpeg.size()};

  // The twice-size map at 4/8, as the 1:1 map's stand-in shows it.
  ui::Bitmap half;
  half.SetSize(kMapWidth, kMapHeight);
  DecodeTwiceMap(goodTwice.Data, goodTwice.Size, BandScale{4},
                 [&half](size_t) { return half.Bits(); });

  struct Case {
    const char* name;
    const std::vector<uint8_t>* stored;
    int primaryDpi, leftDpi;
    bool twiceGood;
    int mainQuarters, leftQuarters;  // 0: the stored map's error shows
  };
  const Case cases[] = {
      {"cut, 200 % and 150 %", &cutBmp, 192, 144, true, 8, 6},
      {"not a BMP, 200 %", &notBmp, 192, 192, true, 8, 8},
      {"cut, 100 % beside 200 %", &cutBmp, 96, 192, true, 4, 8},
      {"not a BMP, 100 %", &notBmp, 96, 96, true, 4, 4},
      {"cut, twice-size map cut too, 100 %", &cutBmp, 96, 96, false, 0, 0},
      {"cut, twice-size map cut too, 200 %", &cutBmp, 192, 192, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->Run().Close();
    storedMap = MapBytes{c.stored->data(), c.stored->size()};
    twiceMap = c.twiceGood ? goodTwice : badTwice;
    monitors = {{kPrimary, true, c.primaryDpi}, {kLeft, false, c.leftDpi}};
    MakeMain();
    if (!c.mainQuarters) {
      try {
        Open();
        ADD_FAILURE() << "no error with neither map";
      } catch (const ui::Exception& e) {
        EXPECT_STREQ(e.what(), "Bitmap image is not valid");
      }
      continue;
    }
    ASSERT_NO_THROW(Open());
    ASSERT_EQ(MonitorDisplays().size(), 1u);
    TMonitorForm& left = *MonitorDisplays()[0];
    ExpectAtScale(main->Band(), main->img1, main->Timermove,
                  {c.mainQuarters, 540 - 1200 * c.mainQuarters / 8});
    ExpectAtScale(left.Band(), left.img1, left.Timermove,
                  {c.leftQuarters, 512 - 1200 * c.leftQuarters / 8});
    main->TimerritaTimer();
    EXPECT_TRUE(ShowsHourHand(main->img1, main->Band().Scale(), now));
    EXPECT_TRUE(ShowsHourHand(left.img1, left.Band().Scale(), now));
    if (c.mainQuarters == 4) {
      for (const auto& [x, y] : {std::pair{1234, 567}, {0, 0}, {kMapWidth - 1, kMapHeight - 1}})
        EXPECT_EQ(main->Band().Clean()->Pixel(x, y), half.Pixel(x, y)) << x << "," << y;
    }
  }
  storedMap = MapBytes{};
}

// A window of another thread, as another program's: it takes the
// foreground the way a program started meanwhile does.
class ForeignWindow {
 public:
  ForeignWindow() {
    thread_ = std::thread([this] {
      threadId_ = GetCurrentThreadId();
      hwnd_ = CreateWindowExA(0, "STATIC", "another program", WS_POPUP, 0, 0, 80, 80, nullptr,
                              nullptr, nullptr, nullptr);
      created_ = true;
      MSG msg;
      while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
      DestroyWindow(hwnd_);
    });
    while (!created_) Sleep(1);
  }
  ~ForeignWindow() {
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  // Shown and put in front, from its own thread as a program does.
  void TakeForeground() {
    ShowWindowAsync(hwnd_, SW_SHOW);
    test::PumpUntil([this] { return IsWindowVisible(hwnd_) != FALSE; }, 2000);
    SetForegroundWindow(hwnd_);
    test::PumpUntil([this] { return GetForegroundWindow() == hwnd_; }, 2000);
  }
  HWND hwnd() const { return hwnd_; }

 private:
  std::thread thread_;
  std::atomic<bool> created_{false};
  HWND hwnd_ = nullptr;
  DWORD threadId_ = 0;
};

// Once the run has had the foreground from the hand-over, another window
// taking it ends the run: the keys would go there. Between the run's own
// windows it may move freely, and before the hand-over nothing is ended.
TEST_F(ManyMonitors, ForegroundTakenByAnotherWindowEndsTheRunOnceHandedOver) {
  enum Step {
    ToMain,
    ToDisplay0,
    ToDisplay1,
    ToSameThreadWindow,
    ToOtherThread,
    AppDeactivated,
    ToNoWindow,
    Display0Removed
  };
  struct Case {
    const char* name;
    bool handedOver;
    std::vector<Step> steps;
    int closes;
  };
  const Case cases[] = {
      {"same-thread window, before the hand-over", false, {ToSameThreadWindow}, 0},
      {"other thread's window, before the hand-over", false, {ToOtherThread}, 0},
      {"same-thread window, from MainForm", true, {ToSameThreadWindow}, 1},
      {"same-thread window, from a monitor's display", true, {ToDisplay0, ToSameThreadWindow}, 1},
      {"other thread's window, from MainForm", true, {ToOtherThread}, 1},
      {"other thread's window, from a monitor's display", true, {ToDisplay1, ToOtherThread}, 1},
      {"WM_ACTIVATEAPP alone, as from another program", true, {AppDeactivated}, 1},
      {"between the run's windows", true, {ToDisplay0, ToDisplay1, ToMain, ToDisplay1, ToMain}, 0},
      {"deactivated towards no window", true, {ToNoWindow}, 0},
      {"the active display's monitor removed", true, {ToDisplay0, Display0Removed, ToMain}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    main->Run().Close();
    monitors = {{kLeft, false}, {kPrimary, true}, {kAbovePortrait, false}};
    MakeMain();
    Open();
    ASSERT_EQ(MonitorDisplays().size(), 2u);
    // Made first: a window shown at its making takes the activation.
    HWND sameThread = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50,
                                      nullptr, nullptr, nullptr, nullptr);
    ForeignWindow foreign;
    SetActiveWindow(main->Handle());
    ASSERT_EQ(GetActiveWindow(), main->Handle());
    closes = 0;  // the last case's MainForm, freed while active, may have counted one
    if (c.handedOver) main->WatchForeground();
    for (Step s : c.steps) {
      switch (s) {
        case ToMain: SetActiveWindow(main->Handle()); break;
        case ToDisplay0: SetActiveWindow(MonitorDisplays()[0]->Handle()); break;
        case ToDisplay1: SetActiveWindow(MonitorDisplays()[1]->Handle()); break;
        case ToSameThreadWindow: SetActiveWindow(sameThread); break;
        case ToOtherThread:
          foreign.TakeForeground();
          EXPECT_EQ(GetForegroundWindow(), foreign.hwnd()) << "the other window did not take it";
          break;
        case AppDeactivated:
          SendMessageA(main->Handle(), WM_ACTIVATEAPP, FALSE, LPARAM(GetCurrentThreadId() + 1));
          break;
        case ToNoWindow:
          SendMessageA(GetActiveWindow(), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
          break;
        case Display0Removed: ChangeMonitors({{kPrimary, true}, {kAbovePortrait, false}}); break;
      }
      test::PumpApplication(20);
    }
    EXPECT_EQ(closes, c.closes);
    DestroyWindow(sameThread);
  }
}
