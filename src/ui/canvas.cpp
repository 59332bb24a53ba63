/*
 * Draws lines, fills and stretched copies through GDI, either on an attached device context or
 * through a target. The pen setters only record values: on a device context the next line builds
 * and selects the pen, while a target receives the pen's description with each line. The position
 * is tracked here because a target's lines must carry their own start.
 */
#include "ui/canvas.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "ui/exception.h"

namespace ui {

void Canvas::Attach(HDC dc) {
  Detach();
  dc_ = dc;
  penDirty_ = true;
}

void Canvas::Detach() {
  // Deselected while dc_ is still usable and before the pen is deleted, since GDI does not delete
  // a pen that is selected.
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
    // The stretch mode belongs to the DC, and a target may run this on several.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, from,
               srcRect.left, srcRect.top, srcRect.right - srcRect.left,
               srcRect.bottom - srcRect.top, SRCCOPY);
  };
  // A dest of left 10, right 4 gives a box from 4 to 10, while StretchBlt still gets width -6 and
  // mirrors.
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
