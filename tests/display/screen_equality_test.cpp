// What the run mode puts on the screen, pixel for pixel, against a direct
// rendering of the plain steps: a fresh copy of the hand-free map from the
// BMP file, every stroke of the tick drawn on it with plain GDI on a plain
// 24-bit DIB, placed where img1 and img2 stand (img2 over img1, black
// elsewhere). The window carries the map in its resources as horalux.scr
// does, so the picture path under test is the one the saver takes. On a
// monitor at 200 % and at 150 % the same, from a twice-size map decoded by
// libjpeg at the scale and the strokes scaled.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "display/HoraluxUnit.h"
#include "display/scrolling.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_maker.h"
#include "support/screen_grab.h"
#include "support/twice_map_standin.h"
#include "support/windows_path.h"
#include "ui/application.h"
#include "ui/handle.h"

namespace {

std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const std::vector<uint8_t>& MapFile() {
  static const std::vector<uint8_t> bmp = ReadFile(test::WindowsPath(HORALUX_TEST_MAP_BMP).c_str());
  return bmp;
}

using test::TwiceMapJpeg;

int Stride(int width) { return ((width * 24 + 31) / 32) * 4; }

// The hand-free map at scale as the rows of a bottom-up 24-bit DIB: the BMP
// file's, or the twice-size map decoded by libjpeg at Quarters/8.
std::vector<uint8_t> PlainMap(BandScale scale) {
  if (scale.Designed()) return std::vector<uint8_t>(MapFile().begin() + 54, MapFile().end());
  const int w = MapWidthAt(scale), h = MapHeightAt(scale), stride = Stride(w);
  std::vector<uint8_t> rows(size_t(stride) * h);
  jpegbmp::Decompressor d;
  jpegbmp::MemorySource source;
  jpegbmp::AttachSource(d.get(), source, TwiceMapJpeg().data(), TwiceMapJpeg().size());
  j_decompress_ptr c = d.get();
  d.Call([c] { jpeg_read_header(c, TRUE); });
  c->scale_num = unsigned(scale.Quarters);
  c->scale_denom = 8;
  d.Call([c] { jpeg_start_decompress(c); });
  std::vector<uint8_t> rgb(size_t(3) * w);
  for (int y = 0; y < h; ++y) {
    JSAMPROW row = rgb.data();
    d.Call([c, &row] { jpeg_read_scanlines(c, &row, 1); });
    uint8_t* out = rows.data() + size_t(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      out[3 * x] = rgb[3 * x + 2];
      out[3 * x + 1] = rgb[3 * x + 1];
      out[3 * x + 2] = rgb[3 * x];
    }
  }
  return rows;
}

// The picture one tick at time t leaves, made the plain way. Pixels as
// 0xRRGGBB, top row first.
std::vector<uint32_t> PlainRendering(TimeOfDay t, BandScale scale) {
  static std::vector<uint8_t> map;
  static BandScale mapScale{0};
  if (mapScale != scale) map = PlainMap(mapScale = scale);
  const int w = MapWidthAt(scale), h = MapHeightAt(scale), stride = Stride(w);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  ui::UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  std::memcpy(bits, map.data(), size_t(stride) * h);
  ui::UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
  {
    ui::SelectGuard keep(dc.get(), dib.get());
    for (const HandStroke& s : ClockStrokes(t, scale.Factor())) {
      LOGPEN lp{PS_SOLID, POINT{s.Width, 0}, ui::ToColorRef(s.Color)};
      ui::UniquePen pen(CreatePenIndirect(&lp));
      ui::SelectGuard use(dc.get(), pen.get());
      MoveToEx(dc.get(), s.From.X, s.From.Y, nullptr);
      LineTo(dc.get(), s.To.X, s.To.Y);
    }
    GdiFlush();
  }
  std::vector<uint32_t> out(size_t(w) * h);
  const auto* p = static_cast<const uint8_t*>(bits);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = p + size_t(h - 1 - y) * stride;
    for (int x = 0; x < w; ++x)
      out[size_t(y) * w + x] =
          uint32_t(row[3 * x + 2]) << 16 | uint32_t(row[3 * x + 1]) << 8 | row[3 * x];
  }
  return out;
}

// The primary monitor's density: as designed, 200 % and 150 %.
class ScreenEquality : public testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    ASSERT_EQ(MapFile().size(), 18024054u);
    sw = GetSystemMetrics(SM_CXSCREEN);
    sh = GetSystemMetrics(SM_CYSCREEN);
    const int dpi = GetParam();
    scale = ScaleForDpi(dpi);
    DisplayEnvironment environment;
    environment.LocalTime = [this] { return now; };
    if (!scale.Designed()) {
      // The system gives every monitor its one density: this one is ours.
      environment.Monitors = [this, dpi] {
        return std::vector<MonitorArea>{{{0, 0, sw, sh}, true, dpi}};
      };
      environment.TwiceMap = [] { return MapBytes{TwiceMapJpeg().data(), TwiceMapJpeg().size()}; };
    }
    form = std::make_unique<TMainForm>(std::move(environment));
    ASSERT_EQ(form->img1.Width(), kMapWidth);  // from the resources
    form->OnClose = [](ui::CloseAction& action) { action = ui::CloseAction::None; };
    form->FinishCreation();
    form->Show();
    // The test makes every step itself, at moments of its choosing.
    for (ui::Timer* t : {&form->Timer1, &form->Timermove, &form->Timer22, &form->Timerrita})
      t->SetEnabled(false);
    W = MapWidthAt(scale);
    H = MapHeightAt(scale);
    ASSERT_EQ(form->img1.Width(), W);
    ASSERT_EQ(form->img1.Height(), H);
  }
  void TearDown() override { form.reset(); }

  // A tick at time t, and the picture it should leave.
  void Tick(TimeOfDay t) {
    now = t;
    form->TimerritaTimer();
    expected = PlainRendering(t, scale);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) {
      form->TimermoveTimer();
      // Now and then two steps reach the screen in one paint.
      if (i % 3 != 1) Settle();
    }
  }
  // As the message loop does between messages, then the paint.
  void Settle() {
    ui::Application::Instance().ProcessMessages();
    UpdateWindow(form->Panelbild.Handle());
    ui::Application::Instance().ProcessMessages();
  }
  void PlaceBand(int img1Left, int direction) {
    MapDirection = direction;
    form->img1.SetLeft(img1Left);
    form->img2.SetLeft(img1Left <= 0 ? img1Left + W : img1Left - W);
  }

  // Every pixel of the screen, but for the credits line while it shows:
  // the band shows picture (by default what the last tick should leave).
  void ExpectScreen(const char* when, const std::vector<uint32_t>* picture = nullptr) {
    SCOPED_TRACE(when);
    Settle();
    const std::vector<uint32_t>& wanted = picture ? *picture : expected;
    ASSERT_FALSE(wanted.empty()) << "no tick yet";
    const TMainForm& f = *form;
    const std::vector<uint32_t> shown = GrabPixels(nullptr, 0, 0, sw, sh);
    const RECT label = f.Label1.BoundsRect();
    long wrong = 0, labelPixels = 0, labelLikeBand = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < sh; ++y)
      for (int x = 0; x < sw; ++x) {
        uint32_t want = 0;
        bool band = false;
        for (const MapPicture* p : {&f.img2, &f.img1}) {  // img2 lies over img1
          const int px = x - p->Left(), py = y - p->Top();
          if (px >= 0 && px < W && py >= 0 && py < H) {
            want = wanted[size_t(py) * W + px];
            band = true;
            break;
          }
        }
        const uint32_t got = shown[size_t(y) * sw + x];
        POINT pt{x, y};
        if (f.Label1.Visible() && PtInRect(&label, pt)) {
          ++labelPixels;
          labelLikeBand += band && got == want;
          continue;
        }
        if (got != want && wrong++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(wrong, 0) << "first at " << firstX << "," << firstY << ": shown " << std::hex
                        << shown[size_t(firstY < 0 ? 0 : firstY) * sw + (firstX < 0 ? 0 : firstX)]
                        << std::dec << "; img1 at " << f.img1.Left() << "," << f.img1.Top()
                        << ", img2 at " << f.img2.Left();
    // The credits line covers the band while it shows.
    if (f.Label1.Visible()) {
      EXPECT_LT(labelLikeBand * 20, labelPixels);
    }
  }

  TimeOfDay now{10, 59, 58};
  BandScale scale;
  std::unique_ptr<TMainForm> form;
  std::vector<uint32_t> expected;
  int sw = 0, sh = 0;
  int W = kMapWidth, H = kMapHeight;  // the map's size at the scale
};

TEST_P(ScreenEquality, RunOfStepsAndTicksShowsThePlainRendering) {
  TMainForm& f = *form;
  ASSERT_GE(sw, 1200);
  // The seam on screen: img2's right end (faces 23 to 25, face 22 cut by
  // the left edge) joins img1's left end (faces 1 to 6, face 7 cut by the
  // right edge when the screen is 1920 wide).
  PlaceBand(700, 0);
  Tick({10, 59, 58});
  ExpectScreen("first tick, credits showing");
  Steps(4);
  Tick({10, 59, 59});
  ExpectScreen("next second");
  Steps(5);
  Tick({11, 0, 0});  // every hand moves; the hour hand steps back
  ExpectScreen("next minute and hour, credits showing");
  f.Timer22Timer();
  ExpectScreen("credits gone");
  Steps(7);
  Tick({11, 0, 1});
  Steps(3);
  ExpectScreen("steps after a tick, credits gone");
  Tick({11, 20, 33});  // after a pause: no hand near its old place
  Steps(2);
  ExpectScreen("a tick after a pause");

  // Moving right, a tick between two steps that reach the screen together.
  PlaceBand(-2600, 1);
  Settle();
  ExpectScreen("placed mid-picture");
  f.TimermoveTimer();
  Tick({11, 0, 2});
  f.TimermoveTimer();
  ExpectScreen("tick between two steps");

  // Through the jump, moving left.
  PlaceBand(-W + 3, 0);
  Steps(2);
  Tick({11, 20, 34});
  Steps(4);
  ExpectScreen("through the jump");
}

// Wherever the band starts and whichever way it drifts, each step moves
// both pictures at once: the seam on screen either way, one picture either
// way, and through the jump either way.
TEST_P(ScreenEquality, EveryPlaceAndDirectionShowsThePlainRendering) {
  struct Start {
    const char* name;
    int img1Left, direction;
  };
  const Start starts[] = {
      {"seam, moving right", 700, 1},
      {"seam, moving left", 700 - W, 0},
      {"one picture, moving left", -2600, 0},
      {"one picture, moving right", -2600, 1},
      {"through the jump, moving right", W - 3, 1},
      {"through the jump, moving left", -W + 3, 0},
  };
  form->Timer22Timer();
  int second = 0;
  for (const Start& start : starts) {
    SCOPED_TRACE(start.name);
    PlaceBand(start.img1Left, start.direction);
    Tick({9, 30, second++});
    ExpectScreen("placed");
    Steps(3);
    Tick({9, 30, second++});
    Steps(4);
    ExpectScreen("steps and a tick");
  }
}

TEST_P(ScreenEquality, SecondActivationShowsThePlainRendering) {
  TMainForm& f = *form;
  PlaceBand(300, 1);
  Tick({23, 59, 59});
  Steps(3);
  f.Timer22Timer();
  ExpectScreen("before");

  HWND other = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "other", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                               300, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetActiveWindow(other);
  ASSERT_FALSE(f.Active());
  DestroyWindow(other);
  SetActiveWindow(f.Handle());
  ASSERT_TRUE(f.Active());
  // A new place; img2 stays where it stood until the next step, and it
  // carries the hands img1 had.
  ExpectScreen("right after the second activation");
  Steps(1);
  ExpectScreen("first step after it");
  Tick({0, 0, 0});
  Steps(2);
  ExpectScreen("ticks after it");
}

// While the band drifts, a tick's hands reach the screen with the next
// step, in its paint, or with a paint that comes before it: until then the
// screen shows the hands before.
TEST_P(ScreenEquality, HandsOfATickGoWithTheNextStep) {
  TMainForm& f = *form;
  f.Timer22Timer();
  // Drifting, but each step made here: the timer never fires in the test.
  f.Timermove.SetInterval(3600 * 1000);
  f.Timermove.SetEnabled(true);
  struct Start {
    const char* name;
    int img1Left, direction;
  };
  const Start starts[] = {{"seam, moving left", 700 - W, 0},
                          {"one picture, moving right", -2600, 1}};
  int second = 10;
  for (const Start& start : starts) {
    SCOPED_TRACE(start.name);
    PlaceBand(start.img1Left, start.direction);
    Tick({9, 41, second++});
    Steps(1);
    ExpectScreen("placed");
    const std::vector<uint32_t> before = expected;
    Tick({9, 42, second++});  // every minute hand moves, and the seconds
    ExpectScreen("after the tick, before the step", &before);
    Steps(1);
    ExpectScreen("after the step");
    // A paint that comes first (a corner uncovered) takes the whole tick
    // along: no hand shows half moved.
    Tick({9, 43, second++});
    const RECT corner{0, 0, 8, 8};
    InvalidateRect(f.Handle(), &corner, FALSE);
    ExpectScreen("a paint before the step");
  }
}

// The credits line in its font and place at the scale, over the band.
TEST_P(ScreenEquality, CreditsLineAtTheScale) {
  const TMainForm& f = *form;
  EXPECT_EQ(f.Label1.font.height, scale.Length(-16));
  EXPECT_EQ(f.Label1.Left(), scale.Length(8));
  EXPECT_EQ(f.Label1.Top(), scale.Length(8));
  EXPECT_GE(f.Label1.Height(), scale.Length(16));
  EXPECT_EQ(f.Timermove.Interval(), DriftAt(scale).IntervalMs);
  PlaceBand(100, 1);
  Tick({12, 0, 0});
  ExpectScreen("credits showing");
}

INSTANTIATE_TEST_SUITE_P(Densities, ScreenEquality, testing::Values(96, 192, 144),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Dpi" + std::to_string(info.param);
                         });

}  // namespace
