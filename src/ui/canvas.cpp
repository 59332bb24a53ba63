#include "canvas.h"

namespace ui {

void Canvas::Attach(HDC dc) {
  Detach();
  dc_ = dc;
  penDirty_ = true;
}

void Canvas::Detach() {
  if (dc_ && originalPen_) SelectObject(dc_, originalPen_);
  originalPen_ = nullptr;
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
  HGDIOBJ old = SelectObject(dc_, pen.get());
  if (!originalPen_) originalPen_ = old;
  pen_ = std::move(pen);  // the previous pen is deselected by now
  penDirty_ = false;
}

void Canvas::MoveTo(int x, int y) {
  if (dc_) MoveToEx(dc_, x, y, nullptr);
}

void Canvas::LineTo(int x, int y) {
  if (!dc_) return;
  RequirePen();
  ::LineTo(dc_, x, y);
  Changed();
}

void Canvas::FillRect(const RECT& r, uint32_t rgb) {
  if (!dc_) return;
  UniqueBrush brush(CreateSolidBrush(ToColorRef(rgb)));
  ::FillRect(dc_, &r, brush.get());
  Changed();
}

void Canvas::CopyRect(const RECT& dest, const Canvas& src, const RECT& srcRect) {
  if (!dc_ || !src.dc_) return;
  SetStretchBltMode(dc_, COLORONCOLOR);
  StretchBlt(dc_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, src.dc_,
             srcRect.left, srcRect.top, srcRect.right - srcRect.left, srcRect.bottom - srcRect.top,
             SRCCOPY);
  Changed();
}

}  // namespace ui
