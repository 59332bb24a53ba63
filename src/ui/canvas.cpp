#include "ui/canvas.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ui {

void Canvas::Attach(HDC dc) {
  Detach();
  dc_ = dc;
  penDirty_ = true;
}

void Canvas::Detach() {
  penSelected_.reset();
  pen_.reset();
  dc_ = nullptr;
  penDirty_ = true;
}

void Canvas::SetPenColor(uint32_t rgb) {
  if (rgb != penColor_) penDirty_ = true;
  penColor_ = rgb;
}

void Canvas::SetPenWidth(int width) {
  if (width != penWidth_) penDirty_ = true;
  penWidth_ = width;
}

void Canvas::RequirePen() {
  if (!penDirty_ || !dc_) return;
  LOGPEN lp{};
  lp.lopnStyle = PS_SOLID;
  lp.lopnWidth.x = penWidth_;
  lp.lopnColor = ToColorRef(penColor_);
  UniquePen pen(CreatePenIndirect(&lp));
  penSelected_.Select(dc_, pen.get());
  pen_ = std::move(pen);  // the previous pen is deselected by now
  penDirty_ = false;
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
// tick draws the same few pens again and again, cell after cell. GUI thread
// only.
HPEN PenFor(const LOGPEN& lp) {
  static std::vector<std::pair<LOGPEN, UniquePen>> pens;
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

RECT Canvas::LineBounds(POINT a, POINT b, int penWidth) {
  const int m = LineMargin(penWidth);
  return RECT{std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m + 1,
              std::max(a.y, b.y) + m + 1};
}

void Canvas::MoveTo(int x, int y) {
  pos_ = POINT{x, y};
  if (dc_) MoveToEx(dc_, x, y, nullptr);
}

void Canvas::LineTo(int x, int y) {
  const POINT from = pos_, to{x, y};
  pos_ = to;
  if (target_) {
    LOGPEN lp{};
    lp.lopnStyle = PS_SOLID;
    lp.lopnWidth.x = penWidth_;
    lp.lopnColor = ToColorRef(penColor_);
    target_->DrawLine(LineDrawing{from, to, lp});
    return;
  }
  if (!dc_) return;
  RequirePen();
  ::LineTo(dc_, x, y);
}

void Canvas::FillRect(const RECT& r, uint32_t rgb) {
  UniqueBrush brush(CreateSolidBrush(ToColorRef(rgb)));
  if (target_) {
    target_->DrawOn(r, [&](HDC dc) { ::FillRect(dc, &r, brush.get()); });
  } else if (dc_) {
    ::FillRect(dc_, &r, brush.get());
  }
}

void Canvas::CopyRect(const RECT& dest, Canvas& src, const RECT& srcRect) {
  HDC from = src.target_ ? src.target_->SourceDC() : src.dc_;
  if (!from) return;
  auto copy = [&](HDC dc) {
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, from,
               srcRect.left, srcRect.top, srcRect.right - srcRect.left,
               srcRect.bottom - srcRect.top, SRCCOPY);
  };
  RECT box = dest;
  if (box.left > box.right) std::swap(box.left, box.right);  // a mirroring copy
  if (box.top > box.bottom) std::swap(box.top, box.bottom);
  if (target_) {
    target_->DrawOn(box, copy);
  } else if (dc_) {
    copy(dc_);
  }
}

}  // namespace ui
