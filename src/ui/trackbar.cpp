/*
 * Keeps range, position, tick spacing and selection in fields, so they can be set before there is
 * a window; setters also send them on once it exists. HandleCreated replays the fields into a new
 * window. From then on the window holds the live position, and Reflected compares it with
 * position_ to notice a move.
 */
#include "ui/trackbar.h"

#include <commctrl.h>

#include <algorithm>

namespace ui {

TrackBar::TrackBar() {
  width_ = 150;
  height_ = 45;
  // The class must exist before the first window asks for it.
  static const bool registered = [] {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_BAR_CLASSES};
    return InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)registered;
}

void TrackBar::SetRange(int min, int max) {
  min_ = min;
  // SetRange(5, 3) gives 5..5; std::clamp in SetPosition needs min_ no greater than max_.
  max_ = std::max(min, max);
  if (HandleAllocated()) {
    SendMessageA(Handle(), TBM_SETRANGEMIN, FALSE, min_);
    SendMessageA(Handle(), TBM_SETRANGEMAX, TRUE, max_);
  }
  // With position_ 8, a new range of 0..5 moves the thumb to 5.
  SetPosition(position_);
}

int TrackBar::Position() const {
  if (HandleAllocated()) return static_cast<int>(SendMessageA(Handle(), TBM_GETPOS, 0, 0));
  return position_;
}

void TrackBar::SetPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  if (HandleAllocated()) SendMessageA(Handle(), TBM_SETPOS, TRUE, position_);
}

void TrackBar::SetFrequency(int frequency) {
  frequency_ = frequency;
  if (HandleAllocated()) SendMessageA(Handle(), TBM_SETTICFREQ, frequency_, 0);
}

void TrackBar::SetSelection(int start, int end) {
  selStart_ = start;
  selEnd_ = end;
  if (HandleAllocated()) {
    SendMessageA(Handle(), TBM_SETSELSTART, FALSE, selStart_);
    SendMessageA(Handle(), TBM_SETSELEND, TRUE, selEnd_);
  }
}

void TrackBar::FillCreateParams(CreateParams& p) {
  NativeControl::FillCreateParams(p);
  p.className = TRACKBAR_CLASSA;
  p.style |= WS_TABSTOP | TBS_ENABLESELRANGE;
  p.style |= orientation == TrackBarOrientation::Horizontal ? TBS_HORZ : TBS_VERT;
  // On a vertical bar the same style bits mean right and left.
  switch (tickMarks) {
    case TickMarks::BottomRight: p.style |= TBS_BOTTOM; break;
    case TickMarks::TopLeft: p.style |= TBS_TOP; break;
    case TickMarks::Both: p.style |= TBS_BOTH; break;
  }
  p.style |= tickStyle == TickStyle::Auto ? TBS_AUTOTICKS : TBS_NOTICKS;
}

void TrackBar::HandleCreated() {
  NativeControl::HandleCreated();
  // The range goes before the position: a new control spans 0..100 and would cut a position of 150
  // to 100.
  SendMessageA(Handle(), TBM_SETRANGEMIN, FALSE, min_);
  SendMessageA(Handle(), TBM_SETRANGEMAX, FALSE, max_);
  SendMessageA(Handle(), TBM_SETTICFREQ, frequency_, 0);
  SendMessageA(Handle(), TBM_SETSELSTART, FALSE, selStart_);
  SendMessageA(Handle(), TBM_SETSELEND, FALSE, selEnd_);
  SendMessageA(Handle(), TBM_SETPOS, TRUE, position_);
}

bool TrackBar::Reflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
    const int now = Position();
    // One drag sends several messages, some with the position unchanged; OnChange runs only for a
    // new one.
    if (now != position_) {
      position_ = now;
      if (OnChange) OnChange();
    }
    result = 0;
    return true;
  }
  return NativeControl::Reflected(msg, wp, lp, result);
}

}  // namespace ui
