// The display window under Wine: activation, hand ticks, the scrolling band
// on screen, the credits line and the exit rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "display/HoraluxUnit.h"
#include "display/scrolling.h"
#include "support/app_pump.h"
#include "support/map_file.h"
#include "support/screen_grab.h"
#include "ui/application.h"
#include "ui/handle.h"

namespace {

// Every column differs from its neighbours, so a picture shown one pixel
// off is caught; no pixel is pure white or black, so hands stand out.
uint32_t PatternColor(int x, int y) {
  return uint32_t(16 + x % 200) << 16 | uint32_t(16 + (x / 200) % 200) << 8 |
         uint32_t(16 + y % 200);
}

const ui::Bitmap& TestPicture() {
  static ui::Bitmap picture = [] {
    ui::Bitmap b;
    b.SetSize(kMapWidth, kMapHeight);
    for (int y = 0; y < kMapHeight; ++y) {
      uint8_t* row = b.Row(y);
      for (int x = 0; x < kMapWidth; ++x) {
        const uint32_t c = PatternColor(x, y);
        row[3 * x] = c & 0xFF;
        row[3 * x + 1] = (c >> 8) & 0xFF;
        row[3 * x + 2] = c >> 16;
      }
    }
    return b;
  }();
  return picture;
}

double SegmentDistance(double px, double py, const HandStroke& s) {
  const double dx = s.To.X - s.From.X, dy = s.To.Y - s.From.Y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - s.From.X) * dx + (py - s.From.Y) * dy) / len2 : 0;
  t = std::max(0.0, std::min(1.0, t));
  return std::hypot(px - (s.From.X + t * dx), py - (s.From.Y + t * dy));
}

// A point along the stroke is a fair sample when no other stroke of the
// same face reaches near it.
bool ClearOfOthers(double px, double py, const std::vector<HandStroke>& all, size_t self) {
  for (size_t i = 0; i < all.size(); ++i)
    if (i != self && all[i].From == all[self].From &&
        SegmentDistance(px, py, all[i]) < all[i].Width / 2.0 + 3)
      return false;
  return true;
}

struct Sample {
  int x, y;
  uint32_t color;  // what a picture with these hands shows there
  size_t stroke;
};

// Points on each stroke (its colour) and just beside it (the clean picture),
// wherever no other stroke of the face interferes.
std::vector<Sample> StrokeSamples(const std::vector<HandStroke>& strokes) {
  std::vector<Sample> out;
  for (size_t i = 0; i < strokes.size(); ++i) {
    const HandStroke& s = strokes[i];
    const double dx = s.To.X - s.From.X, dy = s.To.Y - s.From.Y, len = std::hypot(dx, dy);
    const double nx = -dy / len, ny = dx / len;
    for (double t : {0.45, 0.6, 0.75}) {
      const double cx = s.From.X + t * dx, cy = s.From.Y + t * dy;
      if (!ClearOfOthers(cx, cy, strokes, i)) continue;
      // On the line: exact for wide pens; thin lines may step by a pixel.
      out.push_back({int(std::lround(cx)), int(std::lround(cy)), s.Color, i});
      if (s.Width >= 4) {
        const double in = s.Width / 2.0 - 1.5;
        out.push_back({int(std::lround(cx + in * nx)), int(std::lround(cy + in * ny)), s.Color, i});
      }
      const double off = s.Width / 2.0 + 2.5;
      for (int side : {-1, 1}) {
        const double ox = cx + side * off * nx, oy = cy + side * off * ny;
        if (ClearOfOthers(ox, oy, strokes, i))
          out.push_back({int(std::lround(ox)), int(std::lround(oy)),
                         TestPicture().Pixel(int(std::lround(ox)), int(std::lround(oy))), i});
      }
    }
  }
  return out;
}

bool NearColor(const ui::Bitmap& b, int x, int y, uint32_t color) {
  for (int oy = -1; oy <= 1; ++oy)
    for (int ox = -1; ox <= 1; ++ox)
      if (b.Pixel(x + ox, y + oy) == color) return true;
  return false;
}

class MainFormTest : public testing::Test {
 protected:
  void SetUp() override {
    DisplayEnvironment environment;
    environment.LocalTime = [this] { return now; };
    environment.Map = [] { return test::MapFileOf(TestPicture()); };
    form = std::make_unique<TMainForm>(std::move(environment));
    // Counted, not carried out: the window stays for the next check.
    form->OnClose = [this](ui::CloseAction& action) {
      ++closes;
      action = ui::CloseAction::None;
    };
    form->FinishCreation();
  }
  void TearDown() override { form.reset(); }
  // Shows the window (activation places the map) and stops the timers, so
  // that the test drives every step itself.
  void ShowStill() {
    form->Show();
    for (ui::Timer* t : {&form->Timer1, &form->Timermove, &form->Timer22, &form->Timerrita})
      t->SetEnabled(false);
    UpdateWindow(form->Panelbild.Handle());
  }
  void MouseMove(int x, int y) {
    SendMessageA(form->Panelbild.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  }

  TimeOfDay now{10, 8, 30};
  std::unique_ptr<TMainForm> form;
  int closes = 0;
};

TEST_F(MainFormTest, ActivationFillsTheScreenAndPlacesTheBand) {
  TMainForm& f = *form;
  EXPECT_FALSE(IsWindowVisible(f.Handle()));
  EXPECT_TRUE(f.imgrita1.Picture().Empty());
  f.Show();
  HWND h = f.Handle();
  RECT r;
  GetWindowRect(h, &r);
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, sw);
  EXPECT_EQ(r.bottom, sh);
  EXPECT_TRUE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongA(h, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME));
  EXPECT_EQ(GetWindow(h, GW_OWNER), nullptr);
  char text[32] = {};
  GetWindowTextA(h, text, sizeof text);
  EXPECT_STREQ(text, "Horalux");
  // The cross belongs to the window; the panel over all of it shows the
  // arrow.
  EXPECT_EQ(HCURSOR(GetClassLongPtrA(h, GCLP_HCURSOR)), LoadCursorA(nullptr, IDC_CROSS));
  SetCursor(nullptr);
  SendMessageA(h, WM_SETCURSOR, WPARAM(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));

  EXPECT_EQ(f.Panelbild.Width(), sw);
  EXPECT_EQ(f.Panelbild.Height(), sh);
  EXPECT_GE(f.img1.Left(), 0);
  EXPECT_LT(f.img1.Left(), kMapWidth);
  EXPECT_EQ(f.img1.Top(), CenteredTop(sh, kMapHeight));
  EXPECT_EQ(f.img2.Top(), f.img1.Top());
  EXPECT_EQ(f.img2.Left(), -6798);  // not moved before the first step
  EXPECT_EQ(f.img2.Width(), kMapWidth);
  EXPECT_EQ(f.img2.Height(), kMapHeight);
  EXPECT_TRUE(MapDirection == 0 || MapDirection == 1);
  EXPECT_FALSE(f.imgrita1.Visible());
  EXPECT_EQ(f.imgrita1.Picture().Width(), kMapWidth);
  EXPECT_EQ(f.img2.Picture().Pixel(1234, 567), PatternColor(1234, 567));
  EXPECT_TRUE(f.Timermove.Enabled());
  EXPECT_TRUE(f.Label1.Visible());
  EXPECT_EQ(f.Label1.Left(), 8);
  EXPECT_EQ(f.Label1.Top(), 8);
  EXPECT_NE(f.Label1.Caption().find("Horalux"), std::string::npos);
}

TEST_F(MainFormTest, TimersRunTheBandAndTheHands) {
  TMainForm& f = *form;
  EXPECT_EQ(f.Timerrita.Interval(), 100u);
  EXPECT_TRUE(f.Timerrita.Enabled());
  EXPECT_TRUE(f.Timer1.Enabled());
  EXPECT_TRUE(f.Timer22.Enabled());
  EXPECT_FALSE(f.Timermove.Enabled());
  EXPECT_EQ(f.Timer1.Interval(), 1000u);
  EXPECT_EQ(f.Timer22.Interval(), 5000u);
  EXPECT_EQ(f.Timermove.Interval(), 100u);
  f.Show();
  // Where the band would be without the jump rules.
  const int left = f.img1.Left(), direction = MapDirection;
  test::PumpApplication(650);
  EXPECT_EQ(f.Timerrita.Interval(), 1000u);
  const HandStroke hour = ClockStrokes(now)[0];
  EXPECT_EQ(f.img1.Picture().Pixel((hour.From.X + hour.To.X) / 2, (hour.From.Y + hour.To.Y) / 2),
            kWhite);
  const int moved = f.img1.Left() - left;
  if (std::abs(moved) < 100) {  // no jump in between
    EXPECT_EQ(moved > 0, direction == 1) << moved;
    EXPECT_GE(std::abs(moved), 3);
    EXPECT_LE(std::abs(moved), 7);
  }
}

TEST_F(MainFormTest, HandTickDrawsEveryStrokeOnBothVisiblePictures) {
  TMainForm& f = *form;
  ShowStill();
  f.TimerritaTimer();
  EXPECT_EQ(f.Timerrita.Interval(), 1000u);
  const auto strokes = ClockStrokes(now);
  const auto samples = StrokeSamples(strokes);
  std::vector<int> onStroke(strokes.size());
  for (const Sample& s : samples) {
    SCOPED_TRACE(testing::Message() << "stroke " << s.stroke << " at " << s.x << "," << s.y);
    const bool hand = s.color == strokes[s.stroke].Color;
    for (const MapPicture* p : {&f.img1, &f.img2}) {
      if (hand && strokes[s.stroke].Width < 3) {
        EXPECT_TRUE(NearColor(p->Picture(), s.x, s.y, s.color));
      } else {
        EXPECT_EQ(p->Picture().Pixel(s.x, s.y), s.color);
      }
    }
    EXPECT_EQ(f.imgrita1.Picture().Pixel(s.x, s.y), PatternColor(s.x, s.y));
    onStroke[s.stroke] += hand;
  }
  // Tails of 5 pixels lie within the hub of the other hands: no fair sample.
  for (size_t i = 0; i < strokes.size(); ++i) {
    const HandStroke& s = strokes[i];
    if (std::hypot(s.To.X - s.From.X, s.To.Y - s.From.Y) >= 10) {
      EXPECT_GT(onStroke[i], 0) << "stroke " << i;
    }
  }
}

TEST_F(MainFormTest, NextTickLeavesOnlyItsOwnHands) {
  TMainForm& f = *form;
  ShowStill();
  f.TimerritaTimer();
  now = {3, 0, 0};
  f.TimerritaTimer();
  // The old hands are gone wherever the new ones do not lie.
  const auto newStrokes = ClockStrokes(now);
  int checked = 0;
  for (const Sample& s : StrokeSamples(ClockStrokes({10, 8, 30}))) {
    bool underNew = false;
    for (const HandStroke& n : newStrokes)
      underNew |= SegmentDistance(s.x, s.y, n) < n.Width / 2.0 + 2;
    if (underNew) continue;
    EXPECT_EQ(f.img1.Picture().Pixel(s.x, s.y), PatternColor(s.x, s.y)) << s.x << "," << s.y;
    EXPECT_EQ(f.img2.Picture().Pixel(s.x, s.y), PatternColor(s.x, s.y)) << s.x << "," << s.y;
    ++checked;
  }
  EXPECT_GT(checked, 200);
  // Exactly the picture one tick at 03:00:00 makes from the clean map.
  ui::Bitmap expected;
  expected.Assign(TestPicture());
  ui::Canvas& c = expected.GetCanvas();
  for (const HandStroke& s : newStrokes) {
    c.SetPenColor(s.Color);
    c.SetPenWidth(s.Width);
    c.MoveTo(s.From.X, s.From.Y);
    c.LineTo(s.To.X, s.To.Y);
  }
  const size_t bytes = size_t(expected.Stride()) * kMapHeight;
  EXPECT_EQ(memcmp(f.img1.Picture().Bits(), expected.Bits(), bytes), 0);
  EXPECT_EQ(memcmp(f.img2.Picture().Bits(), expected.Bits(), bytes), 0);
  ui::Bitmap& clean = f.imgrita1.Picture();
  clean.Flatten();
  long rowsChanged = 0;
  for (int y = 0; y < kMapHeight; ++y)
    rowsChanged +=
        memcmp(clean.ConstRow(y), TestPicture().ConstRow(y), size_t(clean.Stride())) != 0;
  EXPECT_EQ(rowsChanged, 0);
}

TEST_F(MainFormTest, LaterActivationPlacesAgainButKeepsTheCleanCopy) {
  TMainForm& f = *form;
  ShowStill();
  f.TimerritaTimer();
  f.Timer22.OnTimer();  // bound to Timer22Timer
  EXPECT_FALSE(f.Label1.Visible());
  EXPECT_FALSE(f.Timer22.Enabled());

  HWND other = CreateWindowExA(0, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetActiveWindow(other);
  EXPECT_FALSE(f.Active());
  std::vector<int> lefts;
  for (int i = 0; i < 4; ++i) {
    SetActiveWindow(other);
    SetActiveWindow(f.Handle());
    EXPECT_TRUE(f.Active());
    lefts.push_back(f.img1.Left());
  }
  DestroyWindow(other);
  EXPECT_TRUE(lefts[0] != lefts[1] || lefts[1] != lefts[2] || lefts[2] != lefts[3]);
  EXPECT_FALSE(f.Label1.Visible());
  EXPECT_EQ(f.img1.Top(), CenteredTop(f.Panelbild.Height(), kMapHeight));
  // img1 carried hands at the activation: img2 copied them, imgrita1 not.
  const HandStroke hour = ClockStrokes(now)[0];
  const int x = (hour.From.X + hour.To.X) / 2, y = (hour.From.Y + hour.To.Y) / 2;
  EXPECT_EQ(f.img2.Picture().Pixel(x, y), kWhite);
  EXPECT_EQ(f.imgrita1.Picture().Pixel(x, y), PatternColor(x, y));
}

TEST_F(MainFormTest, SixthMouseMoveOverTheMapCloses) {
  TMainForm& f = *form;
  ShowStill();
  f.img1.SetLeft(0);
  const int x = 900, y = 600;  // on img1, clear of the credits line
  for (int i = 0; i < 5; ++i) MouseMove(x + i, y);
  EXPECT_EQ(closes, 0);
  f.Timer1.OnTimer();  // the reset, as bound
  for (int i = 0; i < 5; ++i) MouseMove(x, y + i);
  EXPECT_EQ(closes, 0);
  // Clicks are not moves.
  SendMessageA(f.Panelbild.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageA(f.Panelbild.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  SendMessageA(f.Panelbild.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(x, y));
  EXPECT_EQ(closes, 0);
  MouseMove(x, y);
  EXPECT_EQ(closes, 1);
}

TEST_F(MainFormTest, MovesOverCreditsOrBarePanelDoNotCount) {
  TMainForm& f = *form;
  ShowStill();
  // Bare panel left of the band.
  f.img1.SetLeft(1000);
  f.img2.SetLeft(1000 + kMapWidth);
  const int overCredits = f.Label1.Left() + 20, creditsY = f.Label1.Top() + 5;
  ASSERT_GT(f.Label1.Width(), 40);
  for (int i = 0; i < 10; ++i) MouseMove(overCredits, creditsY);
  for (int i = 0; i < 10; ++i) MouseMove(500, 700);
  EXPECT_EQ(closes, 0);
  EXPECT_EQ(MouseMoveCount, 0);
  // Once the credits are gone the band under them counts.
  f.img1.SetLeft(0);
  f.Timer22Timer();
  for (int i = 0; i < 5; ++i) MouseMove(overCredits, creditsY);
  EXPECT_EQ(closes, 0);
  MouseMove(overCredits, creditsY);
  EXPECT_EQ(closes, 1);
}

TEST_F(MainFormTest, TypedCharacterClosesOtherKeysDoNot) {
  struct {
    WORD vk;
    bool closes;
  } keys[] = {
      {VK_SHIFT, false}, {VK_CONTROL, false}, {VK_LEFT, false}, {VK_F1, false},    {VK_DOWN, false},
      {'A', true},       {VK_ESCAPE, true},   {VK_SPACE, true}, {VK_RETURN, true}, {'7', true},
  };
  ShowStill();
  HWND h = form->Handle();
  for (const auto& k : keys) {
    SCOPED_TRACE(testing::Message() << "key " << k.vk);
    closes = 0;
    const LPARAM scan = LPARAM(MapVirtualKeyA(k.vk, 0)) << 16;
    PostMessageA(h, WM_KEYDOWN, k.vk, 1 | scan);
    PostMessageA(h, WM_KEYUP, k.vk, 1 | scan | 0xC0000000);
    test::PumpApplication(30);
    EXPECT_EQ(closes, k.closes ? 1 : 0);
  }
  closes = 0;
  SendMessageA(h, WM_CHAR, 'x', 1);
  EXPECT_EQ(closes, 1);
}

// A benchmark fixes where the band starts; every activation starts there.
TEST(MainFormStart, FixedStartPlacesTheBandThereEveryTime) {
  for (const BandStart start : {BandStart{1234, 1}, BandStart{0, 0}}) {
    SCOPED_TRACE(testing::Message() << start.Left << " " << start.Direction);
    DisplayEnvironment environment;
    environment.Starts = BandStarts::Fixed(start);
    environment.Map = [] { return test::MapFileOf(TestPicture()); };
    TMainForm f(std::move(environment));
    f.FinishCreation();  // seeds: a fixed start stays
    MapDirection = 1 - start.Direction;
    f.Show();
    EXPECT_EQ(f.img1.Left(), start.Left);
    EXPECT_EQ(MapDirection, start.Direction);
    f.img1.SetLeft(77);
    f.PlaceMap();
    EXPECT_EQ(f.img1.Left(), start.Left);
  }
}

// The screen after a run of steps shows exactly the two pictures at their
// places (and black where neither lies), whichever way the pixels got there.
TEST_F(MainFormTest, ScreenMatchesThePicturesAfterScrolling) {
  struct Run {
    const char* name;
    int direction, startLeft, steps;
    bool handTickFirst;  // a full invalidation still pending at the first step
    bool hideCredits;    // the credits go while a step is pending
  } runs[] = {
      {"right, credits showing", 1, 300, 25, false, false},
      {"left across the seam", 0, 40, 60, true, false},
      {"right through the jump", 1, kMapWidth - 6, 12, false, true},
      {"left through the jump", 0, -kMapWidth + 4, 10, true, false},
  };
  TMainForm& f = *form;
  ShowStill();
  f.TimerritaTimer();
  HWND panel = f.Panelbild.Handle();
  const int w = f.Panelbild.Width(), h = f.Panelbild.Height();
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    MapDirection = run.direction;
    f.img1.SetLeft(run.startLeft);
    f.img2.SetLeft(run.startLeft <= 0 ? run.startLeft + kMapWidth : run.startLeft - kMapWidth);
    UpdateWindow(panel);
    for (int i = 0; i < run.steps; ++i) {
      if (i == 3 && run.handTickFirst) {
        now.Second = (now.Second + 1) % 60;
        f.TimerritaTimer();
      }
      if (i == 5 && run.hideCredits) f.Timer22Timer();
      f.TimermoveTimer();
      if (i % 4 != 1) UpdateWindow(panel);  // sometimes two steps per paint
    }
    UpdateWindow(panel);
    const std::vector<uint32_t> shown = GrabPixels(panel, 0, 0, w, h);
    auto reader = [](MapPicture& m) {
      ui::Bitmap& b = m.Picture();
      b.Flatten();
      return [&b](int x, int y) {
        const uint8_t* q = b.ConstRow(y) + 3 * x;
        return uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
      };
    };
    auto pixel1 = reader(f.img1), pixel2 = reader(f.img2);
    long wrong = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        POINT p{x, y};
        RECT label = f.Label1.BoundsRect();
        if (f.Label1.Visible() && PtInRect(&label, p)) continue;
        uint32_t expect = 0;
        if (x >= f.img2.Left() && x < f.img2.Left() + kMapWidth && y >= f.img2.Top() &&
            y < f.img2.Top() + kMapHeight)
          expect = pixel2(x - f.img2.Left(), y - f.img2.Top());
        else if (x >= f.img1.Left() && x < f.img1.Left() + kMapWidth && y >= f.img1.Top() &&
                 y < f.img1.Top() + kMapHeight)
          expect = pixel1(x - f.img1.Left(), y - f.img1.Top());
        if (shown[size_t(y) * w + x] != expect && wrong++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(wrong, 0) << "first at " << firstX << "," << firstY << " img1 " << f.img1.Left()
                        << " img2 " << f.img2.Left();
  }
}

}  // namespace
