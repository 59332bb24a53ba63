#include "ui/static_text.h"

namespace ui {

StaticText::StaticText() {
  width_ = 65;
  height_ = 13;
}

void StaticText::SetCaption(const std::string& text) {
  caption_ = text;
  AdjustSize();
  if (HandleAllocated()) SetWindowTextA(Handle(), caption_.c_str());
}

void StaticText::FontChanged() {
  NativeControl::FontChanged();
  AdjustSize();
}

void StaticText::AdjustSize() {
  if (!autoSize) return;
  // An empty text still keeps one line's height.
  const std::string measured = caption_.empty() ? " " : caption_;
  WindowDC screen(nullptr);
  SelectGuard keep(screen.get(), font.Handle());
  RECT r{0, 0, 0, 0};
  DrawTextA(screen.get(), measured.c_str(), static_cast<int>(measured.size()), &r,
            DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP);
  SetBounds(left_, top_, r.right, r.bottom);
}

void StaticText::FillCreateParams(CreateParams& p) {
  NativeControl::FillCreateParams(p);
  p.className = "STATIC";
  p.caption = caption_;
  p.style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;  // one line, as designed
}

void StaticText::HandleCreated() {
  NativeControl::HandleCreated();
  AdjustSize();  // the font may have changed since the text was set
}

}  // namespace ui
