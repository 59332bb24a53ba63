#include "ui/button.h"

namespace ui {

Button::Button() {
  width_ = 75;
  height_ = 25;
}

void Button::SetCaption(const std::string& text) {
  caption_ = text;
  if (HandleAllocated()) SetWindowTextA(Handle(), caption_.c_str());
}

void Button::Click() {
  if (OnClick) OnClick();
}

void Button::FillCreateParams(CreateParams& p) {
  NativeControl::FillCreateParams(p);
  p.className = "BUTTON";
  p.caption = caption_;
  p.style |= WS_TABSTOP | (defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
}

LRESULT Button::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_SETFOCUS: {
      // The focused button is the one Enter presses: the dialog manager
      // looks for the default style on it.
      LRESULT r = DefaultProc(msg, wp, lp);
      SendMessageA(Handle(), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      return r;
    }
    case WM_KILLFOCUS: {
      LRESULT r = DefaultProc(msg, wp, lp);
      if (!defaultButton) SendMessageA(Handle(), BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      return r;
    }
  }
  return NativeControl::WndProc(msg, wp, lp);
}

bool Button::Reflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_COMMAND) {
    const bool mine = reinterpret_cast<HWND>(lp) == Handle() && HIWORD(wp) == BN_CLICKED;
    const bool enter = !lp && wp == IDOK && defaultButton;
    const bool escape = !lp && wp == IDCANCEL && cancelButton;
    if (!mine && !enter && !escape) return false;
    // A hidden button takes no keys, whatever the dialog manager says.
    if (!mine && !CanFocus()) return false;
    result = 0;
    Click();
    return true;
  }
  return NativeControl::Reflected(msg, wp, lp, result);
}

}  // namespace ui
