// Bitmaps share their pixels on assignment and make private only the cells
// they draw on: a copy and its source never see each other's drawings, the
// private cells give the very pixels a plain DIB would get, and every
// changed pixel lies in a reported change.
#include <windows.h>
#include <gtest/gtest.h>
#include <psapi.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/bmp_layout.h"
#include "base/line_extent.h"
#include "ui/bitmap.h"
#include "ui/handle.h"
#include "ui/image.h"

namespace {

constexpr int kW = 300, kH = 200;  // cells of 64: the last column and row partly used

uint32_t PatternColor(int x, int y) {
  return uint32_t(16 + x % 200) << 16 | uint32_t(16 + (x * 7 + y) % 230) << 8 |
         uint32_t(16 + y % 200);
}

// A BMP file image of the pattern, 24 bits.
std::vector<uint8_t> PatternBmp(int w, int h) {
  const size_t stride = size_t(bmp::Stride(uint32_t(w), 24));
  std::vector<uint8_t> f(bmp::kHeadersSize + stride * h);
  bmp::Header header;
  header.fileSize = uint32_t(f.size());
  header.width = w;
  header.height = h;
  bmp::WriteHeader(f.data(), header);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &f[size_t(bmp::RowOffset(bmp::kHeadersSize, stride, h, y)) + 3 * x];
      const uint32_t c = PatternColor(x, y);
      p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
    }
  return f;
}

using Stroke = px::LineShape;

// Across cell borders (64, 128, 192, 256), at the picture's edges, thin
// and wide, short and long.
const Stroke kStrokes[] = {
    {10, 10, 290, 190, 1, 0xFFFFFF},  {60, 5, 70, 195, 3, 0x000000},
    {0, 64, 299, 64, 8, 0xFF0000},    {128, 128, 129, 129, 15, 0x00FF00},
    {295, 5, 295, 195, 6, 0x0000FF},  {250, 190, 299, 199, 12, 0xFFFF00},
    {191, 63, 193, 65, 2, 0x123456},  {5, 195, 140, 130, 5, 0xFFFFFF},
    {-20, 100, 40, 100, 4, 0x00FFFF}, {200, 150, 200, 150, 9, 0xFF00FF},
};

const std::vector<Stroke> kAllStrokes(std::begin(kStrokes), std::end(kStrokes));

void DrawStrokes(ui::Canvas& c, const std::vector<Stroke>& strokes = kAllStrokes) {
  for (const Stroke& s : strokes) {
    c.SetPenColor(s.color);
    c.SetPenWidth(s.width);
    c.MoveTo(s.x0, s.y0);
    c.LineTo(s.x1, s.y1);
  }
}

// The same strokes with plain GDI on a plain DIB of the pattern.
std::vector<uint32_t> PlainRendering(const std::vector<Stroke>& strokes) {
  const std::vector<uint8_t> bmp = PatternBmp(kW, kH);
  BITMAPINFO info{};
  info.bmiHeader = *reinterpret_cast<const BITMAPINFOHEADER*>(bmp.data() + 14);
  void* bits = nullptr;
  ui::UniqueBitmap dib(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  const int stride = ((kW * 24 + 31) / 32) * 4;
  std::memcpy(bits, bmp.data() + 54, size_t(stride) * kH);
  ui::UniqueMemoryDC dc(CreateCompatibleDC(nullptr));
  {
    ui::SelectGuard keep(dc.get(), dib.get());
    for (const Stroke& s : strokes) {
      LOGPEN lp{PS_SOLID, POINT{s.width, 0}, ui::ToColorRef(s.color)};
      ui::UniquePen pen(CreatePenIndirect(&lp));
      ui::SelectGuard use(dc.get(), pen.get());
      MoveToEx(dc.get(), s.x0, s.y0, nullptr);
      LineTo(dc.get(), s.x1, s.y1);
    }
    GdiFlush();
  }
  std::vector<uint32_t> out;
  const auto* p = static_cast<const uint8_t*>(bits);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const uint8_t* q = p + size_t(kH - 1 - y) * stride + 3 * x;
      out.push_back(uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0]);
    }
  return out;
}

std::vector<uint32_t> PlainRendering(bool withStrokes) {
  return PlainRendering(withStrokes ? kAllStrokes : std::vector<Stroke>{});
}

std::vector<uint32_t> PixelsOf(const ui::Bitmap& b) {
  std::vector<uint32_t> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(b.Pixel(x, y));
  return out;
}

// The rows of a flat bitmap as 0xRRGGBB, top row first.
std::vector<uint32_t> FlatPixels(const ui::Bitmap& b) {
  std::vector<uint32_t> out;
  for (int y = 0; y < b.Height(); ++y) {
    const uint8_t* row = b.ConstRow(y);
    if (!row) return {};
    for (int x = 0; x < b.Width(); ++x) {
      const uint8_t* q = row + 3 * x;
      out.push_back(uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0]);
    }
  }
  return out;
}

long Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  long n = 0;
  for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

// Where a picture's strokes can have changed it since the last ones drawn
// on the same picture underneath, as a display repaints them.
struct ChangeLog {
  std::vector<RECT> rects;
  std::vector<Stroke> shown;
  void Drew(const std::vector<Stroke>& strokes) {
    rects.clear();
    for (const px::Rect& r :
         px::ChangedLineParts(shown, strokes, px::Rect{0, 0, kW, kH}, ui::Bitmap::kCell))
      rects.push_back(RECT{r.left, r.top, r.right, r.bottom});
    shown = strokes;
  }
  bool Covers(int x, int y) const {
    POINT p{x, y};
    for (const RECT& r : rects)
      if (PtInRect(&r, p)) return true;
    return false;
  }
};

// One hand tick: the clean picture again with the strokes drawn on it. Its
// pixels must be the plain rendering's, and every pixel that changed since
// the last tick (before) must lie in the parts the strokes changed.
void ExpectTick(ui::Bitmap& shown, const ui::Bitmap& clean, const std::vector<Stroke>& strokes,
                ChangeLog& log, std::vector<uint32_t>& before) {
  shown.Assign(clean);
  DrawStrokes(shown.GetCanvas(), strokes);
  log.Drew(strokes);
  const std::vector<uint32_t> after = PixelsOf(shown);
  EXPECT_EQ(Differences(after, PlainRendering(strokes)), 0);
  long unreported = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      unreported += before[size_t(y) * kW + x] != after[size_t(y) * kW + x] && !log.Covers(x, y);
  EXPECT_EQ(unreported, 0);
  before = after;
}

const std::vector<uint8_t>& PatternFile() {
  static const std::vector<uint8_t> f = PatternBmp(kW, kH);
  return f;
}

// A source bitmap made each of the ways the program makes one.
enum class Source { Loaded, Viewed, DrawnFlat };

void MakeSource(ui::Bitmap& b, Source how) {
  switch (how) {
    case Source::Loaded: b.LoadFromBmp(PatternFile().data(), PatternFile().size()); break;
    case Source::Viewed: b.ViewBmp(PatternFile().data(), PatternFile().size()); break;
    case Source::DrawnFlat: {
      b.SetSize(kW, kH);
      const size_t stride = size_t(b.Stride());
      for (int y = 0; y < kH; ++y)
        std::memcpy(b.Row(y), PatternFile().data() + bmp::RowOffset(54, stride, kH, y), stride);
      break;
    }
  }
}

class BitmapCopyOnWrite : public testing::TestWithParam<Source> {};

TEST_P(BitmapCopyOnWrite, DrawingOnTheCopyLeavesTheSourceAndGivesPlainPixels) {
  ui::Bitmap source, copy;
  MakeSource(source, GetParam());
  copy.Assign(source);
  DrawStrokes(copy.GetCanvas());
  const std::vector<uint32_t> clean = PlainRendering(false), drawn = PlainRendering(true);
  ASSERT_GT(Differences(clean, drawn), 1000);
  EXPECT_EQ(Differences(PixelsOf(source), clean), 0);
  EXPECT_EQ(Differences(PixelsOf(copy), drawn), 0);
  // Reading it flat takes a Flatten first; the rows then give the drawing,
  // and so does the private picture for writing. The source is still
  // unchanged after both.
  const ui::Bitmap& constCopy = copy;
  EXPECT_EQ(constCopy.ConstRow(100), nullptr) << "rows without the private cells' drawing";
  copy.Flatten();
  EXPECT_EQ(Differences(FlatPixels(constCopy), drawn), 0);
  ASSERT_NE(copy.Bits(), nullptr);
  EXPECT_EQ(Differences(FlatPixels(copy), drawn), 0);
  EXPECT_EQ(Differences(PixelsOf(source), clean), 0);
  if (GetParam() == Source::Viewed) {  // the viewed bytes were never written
    EXPECT_EQ(std::memcmp(PatternFile().data() + 54, PatternBmp(kW, kH).data() + 54,
                          PatternFile().size() - 54),
              0);
  }
}

TEST_P(BitmapCopyOnWrite, DrawingOnTheSourceLeavesTheCopy) {
  ui::Bitmap source, copy;
  MakeSource(source, GetParam());
  copy.Assign(source);
  DrawStrokes(source.GetCanvas());
  EXPECT_EQ(Differences(PixelsOf(copy), PlainRendering(false)), 0);
  EXPECT_EQ(Differences(PixelsOf(source), PlainRendering(true)), 0);
  // Writing through Row() and DC() of one never shows in the other.
  source.Row(kH - 1)[0] ^= 0xFF;
  PatBlt(copy.DC(), 0, 0, 5, 5, BLACKNESS);
  const uint32_t bottomLeft = size_t(kH - 1) * kW;
  EXPECT_EQ(source.Pixel(0, kH - 1), PlainRendering(true)[bottomLeft] ^ 0xFF);
  EXPECT_EQ(copy.Pixel(0, kH - 1), PlainRendering(false)[bottomLeft]);
  EXPECT_EQ(copy.Pixel(2, 2), 0u);
  EXPECT_EQ(source.Pixel(2, 2), PlainRendering(true)[2 * kW + 2]);
}

TEST_P(BitmapCopyOnWrite, AssigningBackRestoresEveryChangedPixel) {
  ChangeLog log;
  ui::Bitmap clean, shown;
  MakeSource(clean, GetParam());
  shown.Assign(clean);
  DrawStrokes(shown.GetCanvas());
  log.Drew(kAllStrokes);
  const std::vector<uint32_t> drawn = PixelsOf(shown);
  long drawnUnreported = 0;
  const std::vector<uint32_t> plain = PlainRendering(false);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      drawnUnreported +=
          drawn[size_t(y) * kW + x] != plain[size_t(y) * kW + x] && !log.Covers(x, y);
  EXPECT_EQ(drawnUnreported, 0);
  shown.Assign(clean);
  log.Drew({});
  const std::vector<uint32_t> restored = PixelsOf(shown);
  EXPECT_EQ(Differences(restored, PlainRendering(false)), 0);
  // The assignment that took the drawing away changed pixels only where
  // the strokes were.
  long unreported = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (drawn[size_t(y) * kW + x] != restored[size_t(y) * kW + x] && !log.Covers(x, y))
        ++unreported;
  EXPECT_EQ(unreported, 0);
  // Assigning what it already shows changes nothing.
  shown.Assign(clean);
  log.Drew({});
  EXPECT_TRUE(log.rects.empty());
  EXPECT_EQ(Differences(PixelsOf(shown), restored), 0);
}

INSTANTIATE_TEST_SUITE_P(Sources, BitmapCopyOnWrite,
                         testing::Values(Source::Loaded, Source::Viewed, Source::DrawnFlat));

// A bitmap's canvas is the bitmap object's, not its pixels': pictures moved
// in are drawn on through it, and a bitmap moved out takes none along.
TEST(Bitmap, CanvasStaysWithItsBitmapAcrossMoves) {
  ui::Bitmap kept;
  {
    ui::Bitmap loaded;
    loaded.LoadFromBmp(PatternFile().data(), PatternFile().size());
    kept = std::move(loaded);
    DrawStrokes(loaded.GetCanvas());  // nothing left to draw on
    EXPECT_FALSE(loaded.HasPixels());
  }
  DrawStrokes(kept.GetCanvas());
  EXPECT_EQ(Differences(PixelsOf(kept), PlainRendering(true)), 0);
  ui::Bitmap moved(std::move(kept));
  EXPECT_EQ(Differences(PixelsOf(moved), PlainRendering(true)), 0);
  kept.Assign(moved);
  DrawStrokes(kept.GetCanvas(), {Stroke{0, 0, 299, 199, 9, 0x102030}});
  EXPECT_EQ(Differences(PixelsOf(moved), PlainRendering(true)), 0);
}

TEST(Bitmap, CopiesOfACopyWithPrivateCellsKeepThem) {
  ui::Bitmap a, b, c;
  a.ViewBmp(PatternFile().data(), PatternFile().size());
  b.Assign(a);
  DrawStrokes(b.GetCanvas());
  c.Assign(b);  // takes b's drawing along
  EXPECT_EQ(Differences(PixelsOf(c), PlainRendering(true)), 0);
  b.Assign(a);
  EXPECT_EQ(Differences(PixelsOf(b), PlainRendering(false)), 0);
  EXPECT_EQ(Differences(PixelsOf(c), PlainRendering(true)), 0);
  // Moving keeps the pixels, private cells included.
  ui::Bitmap moved(std::move(c));
  EXPECT_EQ(Differences(PixelsOf(moved), PlainRendering(true)), 0);
  EXPECT_TRUE(c.Empty());
}

// Both sides with cells of their own, some drawn on, some with drawings
// still waiting: the receiver ends up with exactly the source's pixels.
TEST(Bitmap, AssigningBetweenTwoDrawnCopiesGivesTheSource) {
  ui::Bitmap clean, a, b;
  clean.ViewBmp(PatternFile().data(), PatternFile().size());
  a.Assign(clean);
  b.Assign(clean);
  DrawStrokes(a.GetCanvas());
  ui::Canvas& c = b.GetCanvas();
  c.SetPenWidth(20);
  c.SetPenColor(0x804020);
  c.MoveTo(0, 199);
  c.LineTo(299, 0);
  (void)b.Pixel(150, 100);  // drawn now, the rest of the line waits
  c.MoveTo(280, 190);
  c.LineTo(10, 190);
  (void)a.Pixel(64, 64);
  b.Assign(a);
  EXPECT_EQ(Differences(PixelsOf(b), PlainRendering(true)), 0);
  EXPECT_EQ(Differences(PixelsOf(a), PlainRendering(true)), 0);
}

// A cell taken away by an assignment keeps its pixels for the same lines
// drawn on it again (hands that did not move since the last tick). Whatever
// is drawn the second time, and whatever the picture underneath is then,
// the pixels are the plain ones, and every pixel that changed lies in the
// parts the strokes changed; the same lines again change none.
TEST(Bitmap, LinesDrawnAgainAfterAnAssignmentGiveThePlainPixels) {
  std::vector<Stroke> longer = kAllStrokes;
  longer.push_back(Stroke{20, 180, 280, 20, 7, 0x00FF80});
  const struct {
    const char* name;
    std::vector<Stroke> again;
  } cases[] = {
      {"the same lines", kAllStrokes},
      {"the first few of them", std::vector<Stroke>(kAllStrokes.begin(), kAllStrokes.begin() + 4)},
      {"all but the first", std::vector<Stroke>(kAllStrokes.begin() + 1, kAllStrokes.end())},
      {"the same and one more", longer},
      {"none", {}},
  };
  ui::Bitmap clean;
  clean.ViewBmp(PatternFile().data(), PatternFile().size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeLog log;
    ui::Bitmap shown;
    shown.Assign(clean);
    DrawStrokes(shown.GetCanvas());
    log.Drew(kAllStrokes);
    const std::vector<uint32_t> before = PixelsOf(shown);
    ASSERT_EQ(Differences(before, PlainRendering(true)), 0);  // every cell drawn
    shown.Assign(clean);
    DrawStrokes(shown.GetCanvas(), c.again);
    log.Drew(c.again);
    if (c.again.size() == kAllStrokes.size()) {
      EXPECT_TRUE(log.rects.empty()) << "nothing changed";
    }
    const std::vector<uint32_t> after = PixelsOf(shown);
    EXPECT_EQ(Differences(after, PlainRendering(c.again)), 0);
    long unreported = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        unreported += before[size_t(y) * kW + x] != after[size_t(y) * kW + x] && !log.Covers(x, y);
    EXPECT_EQ(unreported, 0);
  }
  // Another picture underneath: the same lines, drawn over it.
  ui::Bitmap shown, dark, expected;
  dark.SetSize(kW, kH);  // black, its own
  expected.SetSize(kW, kH);
  DrawStrokes(expected.GetCanvas());  // straight onto its own pixels
  shown.Assign(clean);
  DrawStrokes(shown.GetCanvas());
  (void)PixelsOf(shown);
  shown.Assign(dark);
  DrawStrokes(shown.GetCanvas());
  EXPECT_EQ(Differences(PixelsOf(shown), PixelsOf(expected)), 0);
}

// Ticks as the clock draws them: the last lines move every time, earlier
// ones now and then. Whatever a cell starts from (the shared pixels, the
// pixels it kept, or its snapshot of the lines that stayed), every tick must
// give the plain pixels of its lines, changed only in the parts its strokes
// changed.
TEST(Bitmap, TicksWhereLaterLinesMoveGiveThePlainPixels) {
  auto moved = [](std::vector<Stroke> strokes, size_t which, int dx) {
    strokes[which].x1 += dx;
    strokes[which].y0 += dx / 2;
    return strokes;
  };
  const size_t last = kAllStrokes.size() - 1;
  const std::vector<Stroke> ticks[] = {
      kAllStrokes,
      moved(kAllStrokes, last, 9),
      moved(kAllStrokes, last, 19),
      moved(moved(kAllStrokes, 1, 30), last, 19),  // an earlier line moves
      moved(moved(kAllStrokes, 1, 30), last, 29),
      moved(moved(kAllStrokes, 1, 30), last, 39),
      moved(moved(moved(kAllStrokes, 0, -25), 1, 30), last, 39),
      kAllStrokes,
      std::vector<Stroke>(kAllStrokes.begin(), kAllStrokes.begin() + 3),
      moved(kAllStrokes, last, 49),
  };
  ui::Bitmap clean;
  clean.ViewBmp(PatternFile().data(), PatternFile().size());
  ChangeLog log;
  ui::Bitmap shown;
  std::vector<uint32_t> before = PlainRendering(false);
  int tick = 0;
  for (const std::vector<Stroke>& strokes : ticks) {
    SCOPED_TRACE("tick " + std::to_string(++tick));
    ExpectTick(shown, clean, strokes, log, before);
  }
  // Another picture underneath: no cell starts from what it kept of the
  // first one, nor from its snapshot of the lines that stayed.
  for (size_t i : {1, 2}) {
    shown.Assign(clean);
    DrawStrokes(shown.GetCanvas(), ticks[i]);
    (void)PixelsOf(shown);
  }
  ui::Bitmap dark, expected;
  dark.SetSize(kW, kH);
  expected.SetSize(kW, kH);
  DrawStrokes(expected.GetCanvas(), moved(kAllStrokes, last, 29));
  shown.Assign(dark);
  DrawStrokes(shown.GetCanvas(), moved(kAllStrokes, last, 29));
  EXPECT_EQ(Differences(PixelsOf(shown), PixelsOf(expected)), 0);
}

// A second hand sweeping round its dial leaves cells and enters others
// tick after tick; the cells it leaves serve again elsewhere. Every tick
// gives the plain pixels, changed only in the parts its strokes changed.
TEST(Bitmap, ASweepingHandGivesThePlainPixelsEveryTick) {
  ui::Bitmap clean;
  clean.ViewBmp(PatternFile().data(), PatternFile().size());
  ChangeLog log;
  ui::Bitmap shown;
  std::vector<uint32_t> before = PlainRendering(false);
  for (int tick = 0; tick < 16; ++tick) {
    SCOPED_TRACE("tick " + std::to_string(tick));
    const double a = tick * 0.45;  // radians: the far end crosses a cell or two a tick
    const std::vector<Stroke> strokes{
        {150, 100, 40, 30, 6, 0x000000},  // a hand that stays
        {150, 100, int(150 + 140 * std::sin(a)), int(100 - 95 * std::cos(a)), 3, 0xFFFFFF}};
    ExpectTick(shown, clean, strokes, log, before);
  }
}

// A line's pixels are worked out once for its shape and pen width, and
// used wherever the same shape is drawn again: moved by whole pixels, to
// another cell offset, partly off the picture, it still sets the very
// pixels GDI sets there.
TEST(Bitmap, AShapeDrawnElsewhereGivesThePlainPixelsThere) {
  struct Shape {
    int dx, dy, width;
  };
  const Shape shapes[] = {{37, -83, 5}, {-61, 22, 2}, {90, 41, 6}, {-13, -70, 3},
                          {48, 48, 10}, {-77, -9, 1}, {0, 95, 4},  {25, -3, 14}};
  const POINT places[] = {{150, 100}, {151, 103}, {64, 64}, {10, 190}, {290, 5}, {203, 127}};
  ui::Bitmap clean;
  clean.ViewBmp(PatternFile().data(), PatternFile().size());
  for (const Shape& shape : shapes)
    for (const POINT at : places) {
      SCOPED_TRACE(std::to_string(shape.dx) + "," + std::to_string(shape.dy) + " width " +
                   std::to_string(shape.width) + " from " + std::to_string(at.x) + "," +
                   std::to_string(at.y));
      const std::vector<Stroke> stroke{{int(at.x), int(at.y), int(at.x) + shape.dx,
                                        int(at.y) + shape.dy, shape.width, 0xFF8000}};
      ui::Bitmap shown;
      shown.Assign(clean);
      DrawStrokes(shown.GetCanvas(), stroke);
      EXPECT_EQ(Differences(PixelsOf(shown), PlainRendering(stroke)), 0);
    }
}

// A long slanted line's box holds cells it never crosses: they stay
// shared and are not repainted, and the line's pixels are still all there.
TEST(Bitmap, ASlantedLineChangesOnlyTheCellsItCrosses) {
  const std::vector<Stroke> slanted{{2, 2, 297, 197, 3, 0xFF0000}, {297, 2, 2, 197, 1, 0x00FF00}};
  ui::Bitmap clean;
  clean.ViewBmp(PatternFile().data(), PatternFile().size());
  ChangeLog log;
  ui::Bitmap shown;
  shown.Assign(clean);
  DrawStrokes(shown.GetCanvas(), slanted);
  log.Drew(slanted);
  EXPECT_EQ(Differences(PixelsOf(shown), PlainRendering(slanted)), 0);
  // The middle of each edge lies two cells or more off both diagonals.
  for (const POINT p : {POINT{150, 5}, POINT{150, 195}, POINT{5, 100}, POINT{295, 100}})
    EXPECT_FALSE(log.Covers(p.x, p.y)) << p.x << "," << p.y;
  EXPECT_TRUE(log.Covers(150, 100));
}

TEST(Bitmap, ViewShowsTheBytesWithoutCopying) {
  ui::Bitmap view;
  view.ViewBmp(PatternFile().data(), PatternFile().size());
  const ui::Bitmap& v = view;
  EXPECT_EQ(v.ConstRow(kH - 1), PatternFile().data() + 54);  // the file's first row is the bottom
  EXPECT_EQ(v.ConstRow(0), PatternFile().data() + bmp::RowOffset(54, v.Stride(), kH, 0));
  view.Flatten();  // nothing private to fold in: still the file's bytes
  EXPECT_EQ(v.ConstRow(kH - 1), PatternFile().data() + 54);
  EXPECT_NE(view.Row(kH - 1), PatternFile().data() + 54);  // writing needs its own
  EXPECT_THROW(view.ViewBmp(PatternFile().data(), 40), std::exception);
  EXPECT_EQ(view.Width(), kW);  // unchanged by the failed view
}

// Painting gives what the pixels say, private cells and shared rows alike,
// for areas that start and end inside cells.
TEST(Bitmap, DrawPaintsTheComposedPixels) {
  ui::Bitmap clean, drawn;
  clean.ViewBmp(PatternFile().data(), PatternFile().size());
  drawn.Assign(clean);
  DrawStrokes(drawn.GetCanvas());
  const std::vector<uint32_t> want = PlainRendering(true);
  const RECT areas[] = {{0, 0, kW, kH}, {37, 20, 250, 181}, {63, 63, 65, 199}, {299, 0, 300, 200}};
  for (const RECT& a : areas) {
    SCOPED_TRACE(testing::Message() << a.left << "," << a.top << " " << a.right << "," << a.bottom);
    ui::Bitmap target;
    target.SetSize(kW + 10, kH + 10);
    PatBlt(target.DC(), 0, 0, kW + 10, kH + 10, BLACKNESS);
    drawn.Draw(target.DC(), 5 + a.left, 7 + a.top, a);
    long wrong = 0;
    for (int y = 0; y < kH + 10; ++y)
      for (int x = 0; x < kW + 10; ++x) {
        const int px = x - 5, py = y - 7;
        POINT p{px, py};
        const uint32_t expect = PtInRect(&a, p) ? want[size_t(py) * kW + px] : 0;
        wrong += target.Pixel(x, y) != expect;
      }
    EXPECT_EQ(wrong, 0);
  }
}

// Strips a step apart, as a drifting picture's steps uncover them, either
// way and whatever the picture's rows (its own or a view's), while the
// hands tick between steps, each time just ahead of the strip: every strip
// the picture control paints shows the picture as it is at that step.
TEST(Bitmap, StripsAStepApartShowThePictureAsItIsThen) {
  const struct {
    const char* name;
    int first, step, width;
  } cases[] = {
      {"rightwards", 0, 1, 1},
      {"leftwards", kW - 1, -1, 1},
      {"leftwards two at a time", kW - 2, -2, 2},
      {"rightwards as wide as a strip goes", 3, drift::kMaxStep, drift::kMaxStep},
  };
  constexpr int kTop = 10;  // strips of the rows below a band's top
  for (Source source : {Source::Loaded, Source::Viewed})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (source == Source::Viewed ? ", a view" : ", loaded"));
      // Painted as a picture control paints it, from the strip columns it
      // keeps.
      ui::Bitmap clean, target;
      ui::Image shown;
      MakeSource(clean, source);
      target.SetSize(drift::kMaxStep, kH);
      std::vector<Stroke> strokes;
      std::vector<uint32_t> want;
      auto tick = [&](int x) {
        strokes = kAllStrokes;
        const int ahead = x + (c.step > 0 ? 4 : -4) * c.width;
        strokes.push_back(Stroke{ahead, kTop + 5, ahead + 2, kH - 5, 3, 0x00FF80});
        shown.AssignPicture(clean);
        DrawStrokes(shown.GetCanvas(), strokes);
        want = PlainRendering(strokes);
      };
      long wrong = 0;
      int step = 0;
      for (int x = c.first; x >= 0 && x + c.width <= kW; x += c.step, ++step) {
        if (step % 9 == 0) tick(x);
        HDC dc = target.DC();
        SetViewportOrgEx(dc, -x, -kTop, nullptr);
        shown.Paint(dc, RECT{x, kTop, x + c.width, kH});
        SetViewportOrgEx(dc, 0, 0, nullptr);
        for (int y = kTop; y < kH; ++y)
          for (int i = 0; i < c.width; ++i)
            wrong += target.Pixel(i, y - kTop) != want[size_t(y) * kW + x + i];
      }
      EXPECT_EQ(wrong, 0) << step << " strips";
    }
}

// A picture given the clean copy and drawn on anew again and again, each
// time over other cells (second hands sweeping round their dials), keeps
// memory only for the cells of its latest drawing.
TEST(Bitmap, RedrawingElsewhereKeepsOnlyTheLatestCells) {
  constexpr int w = 2048, h = 1024, cells = (w / ui::Bitmap::kCell) * (h / ui::Bitmap::kCell);
  const std::vector<uint8_t> file = PatternBmp(w, h);
  ui::Bitmap clean, drawn;
  clean.ViewBmp(file.data(), file.size());
  auto residentBytes = [] {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc));
    return static_cast<long long>(pmc.WorkingSetSize);
  };
  auto drawInCell = [&](int cell) {
    drawn.Assign(clean);
    const int x = (cell % (w / ui::Bitmap::kCell)) * ui::Bitmap::kCell + 20;
    const int y = (cell / (w / ui::Bitmap::kCell)) * ui::Bitmap::kCell + 20;
    ui::Canvas& c = drawn.GetCanvas();
    c.SetPenWidth(3);
    c.MoveTo(x, y);
    c.LineTo(x + 10, y + 10);
    EXPECT_NE(drawn.Pixel(x + 5, y + 5), PatternColor(x + 5, y + 5));  // drawn, not waiting
  };
  drawInCell(0);
  const long long before = residentBytes();
  for (int cell = 1; cell < cells; ++cell) drawInCell(cell);
  // Keeping every cell ever drawn would hold about 12 KB for each of them.
  EXPECT_LT(residentBytes() - before, 1024LL * 1024) << cells << " cells drawn one after another";
}

}  // namespace
