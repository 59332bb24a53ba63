#include "ui/native_control.h"

#include "ui/canvas.h"

namespace ui {

namespace {
// Control identifiers start above IDOK, IDCANCEL and the other dialog
// results, so the dialog keys never name one of our controls by accident.
int NextControlId() {
  static int next = 1000;
  return next++;
}
}  // namespace

NativeControl::NativeControl() : id_(NextControlId()) {}

// The window goes before the font and brush it uses.
NativeControl::~NativeControl() { DestroyHandle(); }

void NativeControl::FillCreateParams(CreateParams& p) {
  WinControl::FillCreateParams(p);
  p.style &= ~WS_CLIPCHILDREN;
  p.id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_));
}

void NativeControl::HandleCreated() {
  SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), FALSE);
  if (tabOrder >= 0) PlaceInTabOrder();
}

void NativeControl::FontChanged() {
  if (HandleAllocated())
    SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font.Handle()), TRUE);
}

void NativeControl::PlaceInTabOrder() {
  if (!parent_) return;
  // Just before the created sibling with the next higher place, if any.
  HWND before = nullptr;
  int beforeOrder = 0;
  for (Control* c : parent_->Children()) {
    auto* n = dynamic_cast<NativeControl*>(c);
    if (!n || n == this || !n->HandleAllocated() || n->tabOrder <= tabOrder) continue;
    if (!before || n->tabOrder < beforeOrder) {
      before = n->Handle();
      beforeOrder = n->tabOrder;
    }
  }
  if (!before) return;  // created last, so already after every lower place
  HWND prev = GetWindow(before, GW_HWNDPREV);
  if (prev == Handle()) return;
  SetWindowPos(Handle(), prev ? prev : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool NativeControl::Reflected(UINT msg, WPARAM wp, LPARAM, LRESULT& result) {
  if (msg != WM_CTLCOLORSTATIC && msg != WM_CTLCOLORBTN) return false;
  // Our parent's colour behind the text, not the system's.
  const uint32_t back = parent_ ? parent_->color : 0xF0F0F0;
  if (!background_ || backgroundColor_ != back) {
    background_.reset(CreateSolidBrush(ToColorRef(back)));
    backgroundColor_ = back;
  }
  HDC dc = reinterpret_cast<HDC>(wp);
  SetTextColor(dc, ToColorRef(font.color));
  SetBkColor(dc, ToColorRef(back));
  result = reinterpret_cast<LRESULT>(background_.get());
  return true;
}

bool NativeControl::CanFocus() const {
  return HandleAllocated() && IsWindowVisible(Handle()) && IsWindowEnabled(Handle());
}

}  // namespace ui
