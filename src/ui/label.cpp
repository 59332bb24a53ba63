/*
 * Measures and paints one line of text; a new caption resizes the label before the repaint is
 * requested.
 */
#include "ui/label.h"

#include "ui/canvas.h"

namespace ui {

void Label::SetCaption(const std::string& text) {
  if (text == caption_) return;
  caption_ = text;
  AdjustSize();
  Invalidate();
}

void Label::AdjustSize() {
  if (!autoSize) return;
  SIZE size{};
  {
    // The inner block puts the old font back and releases the DC before SetBounds runs.
    WindowDC screen(nullptr);
    SelectGuard keep(screen.get(), font.Handle());
    GetTextExtentPoint32A(screen.get(), caption_.c_str(), static_cast<int>(caption_.size()), &size);
  }
  SetBounds(left_, top_, size.cx, size.cy);
}

void Label::Paint(HDC dc, const RECT&) {
  RECT r{0, 0, width_, height_};
  if (!transparent && parent_) {
    UniqueBrush back(CreateSolidBrush(ToColorRef(parent_->color)));
    ::FillRect(dc, &r, back.get());
  }
  SelectGuard f(dc, font.Handle());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, ToColorRef(font.color));
  // DT_NOPREFIX draws an ampersand as itself, just as it was measured.
  DrawTextA(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r,
            DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace ui
