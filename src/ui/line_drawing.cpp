#include "ui/line_drawing.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/bit_runs.h"
#include "ui/exception.h"
#include "ui/gui_context.h"
#include "ui/handle.h"

namespace ui {

RECT LineBounds(POINT a, POINT b, int penWidth) {
  const px::Rect r = px::LineBox(a.x, a.y, b.x, b.y, penWidth);
  return RECT{r.left, r.top, r.right, r.bottom};
}

px::LineShape ShapeOf(const LineDrawing& line) {
  const COLORREF c = line.pen.lopnColor;
  return px::LineShape{int(line.from.x),
                       int(line.from.y),
                       int(line.to.x),
                       int(line.to.y),
                       int(line.pen.lopnWidth.x),
                       uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c)};
}

namespace {
// Whether two pens draw alike (a pen's height is unused).
bool SamePen(const LOGPEN& a, const LOGPEN& b) {
  return a.lopnStyle == b.lopnStyle && a.lopnWidth.x == b.lopnWidth.x && a.lopnColor == b.lopnColor;
}
}  // namespace

bool operator==(const LineDrawing& a, const LineDrawing& b) {
  return a.from.x == b.from.x && a.from.y == b.from.y && a.to.x == b.to.x && a.to.y == b.to.y &&
         SamePen(a.pen, b.pen);
}

namespace {
// The pens lines were drawn with, for the next lines with the same: a hand
// tick draws the same few pens again and again, cell after cell.
struct PenCache {
  std::vector<std::pair<LOGPEN, UniquePen>> pens;
};

HPEN PenFor(const LOGPEN& lp) {
  auto& pens = Gui().Part<PenCache>().pens;
  for (const auto& p : pens)
    if (SamePen(p.first, lp)) return p.second.get();
  constexpr size_t kMaxPens = 256;
  if (pens.size() == kMaxPens) pens.clear();
  pens.emplace_back(lp, UniquePen(CreatePenIndirect(&lp)));
  return pens.back().second.get();
}
}  // namespace

void DrawLineOn(HDC dc, const LineDrawing& line) { DrawLinesOn(dc, &line, 1); }

void DrawLinesOn(HDC dc, const LineDrawing* lines, size_t count) {
  SelectGuard keep;
  for (size_t i = 0; i < count; ++i) {
    const LineDrawing& line = lines[i];
    if (i == 0 || !SamePen(line.pen, lines[i - 1].pen)) {
      keep.reset();  // the kept pens may be renewed: none of them stays selected
      keep.Select(dc, PenFor(line.pen));
    }
    MoveToEx(dc, line.from.x, line.from.y, nullptr);
    ::LineTo(dc, line.to.x, line.to.y);
  }
}

namespace {
// The pixels one line sets, row by row: runs of columns. Kept relative to
// the line's start, as the line's shape and pen width decide them: a line
// moved by whole pixels sets the same pixels moved alike.
struct LineCoverage {
  RECT bounds;                            // from the start
  std::vector<uint32_t> rowStart;         // into runs; one more than the rows
  std::vector<std::pair<int, int>> runs;  // [left, right), from the start
};

// What decides the pixels a line sets: its run from the start and its
// pen's style and width (not its colour, not where it lies).
struct LineShape {
  int dx, dy, width;
  UINT style;
  bool operator==(const LineShape& o) const {
    return dx == o.dx && dy == o.dy && width == o.width && style == o.style;
  }
};

struct ShapeHash {
  size_t operator()(const LineShape& s) const {
    uint64_t h = uint32_t(s.dx) * 0x9E3779B1u ^ uint32_t(s.dy);
    h = h * 0x100000001B3ull ^ (uint32_t(s.width) << 8 ^ s.style);
    return size_t(h ^ (h >> 29));
  }
};

// The 1-bit DIB lines are drawn on to learn their coverage.
struct LineScratch {
  UniqueMemoryDC dc;
  UniqueBitmap dib;
  SelectGuard selected;  // given up first: the DIB out of the DC
  uint8_t* bits = nullptr;
  int width = 0, height = 0;
};

// Draws the line in white on a one-bit DIB of its bounds and reads back
// the pixels set. What a pen sets does not depend on its colour or the
// bitmap's format.
LineCoverage Cover(const LineDrawing& line) {
  LineCoverage c;
  const RECT placed = LineBounds(line.from, line.to, line.pen.lopnWidth.x);
  const int w = placed.right - placed.left, h = placed.bottom - placed.top;
  // One scratch DIB, grown to the largest line so far.
  LineScratch& scratch = Gui().Part<LineScratch>();
  UniqueMemoryDC& dc = scratch.dc;
  UniqueBitmap& dib = scratch.dib;
  SelectGuard& selected = scratch.selected;
  uint8_t*& bits = scratch.bits;
  int &scratchW = scratch.width, &scratchH = scratch.height;
  if (!dc) dc.reset(CreateCompatibleDC(nullptr));
  if (w > scratchW || h > scratchH) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[2];
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = std::max(w, scratchW);
    info.header.biHeight = -std::max(h, scratchH);
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biClrUsed = 2;
    info.colors[1] = RGBQUAD{255, 255, 255, 0};
    void* p = nullptr;
    UniqueBitmap grown(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                        DIB_RGB_COLORS, &p, nullptr, 0));
    if (!grown || !p || !dc) ThrowOutOfMemory();
    selected.Select(dc.get(), grown.get());
    dib = std::move(grown);
    bits = static_cast<uint8_t*>(p);
    scratchW = int(info.header.biWidth);
    scratchH = -int(info.header.biHeight);
  }
  const size_t stride = size_t((scratchW + 31) / 32) * 4;
  GdiFlush();
  std::memset(bits, 0, stride * size_t(h));
  SetViewportOrgEx(dc.get(), -placed.left, -placed.top, nullptr);
  LOGPEN white = line.pen;
  white.lopnColor = RGB(255, 255, 255);
  {
    SelectGuard pen(dc.get(), PenFor(white));
    MoveToEx(dc.get(), line.from.x, line.from.y, nullptr);
    ::LineTo(dc.get(), line.to.x, line.to.y);
  }
  GdiFlush();
  c.bounds = placed;
  OffsetRect(&c.bounds, -line.from.x, -line.from.y);
  c.rowStart.reserve(size_t(h) + 1);
  for (int y = 0; y < h; ++y) {
    c.rowStart.push_back(uint32_t(c.runs.size()));
    bmp::AppendSetRuns(bits + size_t(y) * stride, w, c.bounds.left, c.runs);
  }
  c.rowStart.push_back(uint32_t(c.runs.size()));
  return c;
}

// The coverage of the shapes drawn lately: a hand tick asks for each of a
// few dozen lines in every cell it crosses, and for the same lines on the
// next tick where the hands stayed; a second hand comes back to a shape a
// minute later, and dials with hands of one length and width share theirs.
struct ShapeCache {
  std::unordered_map<LineShape, LineCoverage, ShapeHash> known;
};

const LineCoverage& CoverageOf(const LineDrawing& line) {
  auto& known = Gui().Part<ShapeCache>().known;
  const LineShape shape{line.to.x - line.from.x, line.to.y - line.from.y, int(line.pen.lopnWidth.x),
                        line.pen.lopnStyle};
  if (auto it = known.find(shape); it != known.end()) return it->second;
  // Every second hand's every place on the dials, a minute's worth.
  constexpr size_t kMaxKnown = 4096;
  if (known.size() >= kMaxKnown) known.clear();
  return known.emplace(shape, Cover(line)).first->second;
}

// Calls run(row, left, right) for each run of pixels the line sets within
// area: row counted from area's top, columns from its left.
template <typename Run>
void ForLinePixels(const LineDrawing& line, const RECT& area, Run&& run) {
  const LineCoverage& c = CoverageOf(line);
  const int ox = line.from.x, oy = line.from.y;
  RECT placed = c.bounds, part;
  OffsetRect(&placed, ox, oy);
  if (!IntersectRect(&part, &placed, &area)) return;
  for (int y = part.top; y < part.bottom; ++y) {
    const size_t row = size_t(y - placed.top);
    for (uint32_t i = c.rowStart[row]; i < c.rowStart[row + 1]; ++i) {
      const int from = std::max(c.runs[i].first + ox, int(area.left)),
                to = std::min(c.runs[i].second + ox, int(area.right));
      if (from < to) run(y - area.top, from - area.left, to - area.left);
    }
  }
}
}  // namespace

void DrawLineOnPixels(const LineDrawing& line, uint8_t* bits, size_t stride, const RECT& area) {
  const uint8_t b = GetBValue(line.pen.lopnColor), g = GetGValue(line.pen.lopnColor),
                r = GetRValue(line.pen.lopnColor);
  ForLinePixels(line, area, [&](int y, int from, int to) {
    uint8_t* px = bits + size_t(y) * stride + size_t(3) * from;
    for (int x = from; x < to; ++x, px += 3) px[0] = b, px[1] = g, px[2] = r;
  });
}

void RestoreLinePixels(const LineDrawing& line, uint8_t* bits, const uint8_t* from, size_t stride,
                       const RECT& area) {
  ForLinePixels(line, area, [&](int y, int left, int right) {
    const size_t at = size_t(y) * stride + size_t(3) * left;
    std::memcpy(bits + at, from + at, size_t(3) * (right - left));
  });
}

}  // namespace ui
