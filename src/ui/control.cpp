#include "ui/control.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/exception.h"

namespace ui {

// A parent destroyed earlier has set parent_ to null, so a control that outlives it does not reach
// back into it here.
Control::~Control() {
  if (parent_) parent_->RemoveChild(this);
}

// parent_ is set before AddChild, because AddChild may create the window and invalidate, and both
// read parent_. RemoveChild leaves parent_ alone, so it is replaced here.
void Control::SetParent(WinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  if (parent_) parent_->AddChild(this);
}

// The new place is stored before BoundsChanged runs: overrides read the new bounds from the fields
// and get the old ones as the argument.
void Control::SetBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  RECT old = BoundsRect();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  BoundsChanged(old);
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  VisibilityChanged();
}

// --- GraphicControl -------------------------------------------------------

GraphicControl::~GraphicControl() {
  // A move not yet worked out is, while this is still a graphic control.
  if (parent_) parent_->GetCompositor().ChildGone(*this);
}

void GraphicControl::Invalidate() {
  if (parent_ && visible_) parent_->InvalidateArea(BoundsRect());
}

void GraphicControl::BoundsChanged(const RECT& oldBounds) {
  if (parent_ && visible_) parent_->GetCompositor().ChildMoved(*this, oldBounds);
}

// Unlike Invalidate, this does not test visible_: when the control has just been hidden, its place
// still needs a repaint to show what lies below.
void GraphicControl::VisibilityChanged() {
  if (parent_) parent_->InvalidateArea(BoundsRect());
}

// --- WinControl -----------------------------------------------------------

WinControl::~WinControl() {
  // Must come first, since it walks children_, which is emptied below. Clearing each parent_ keeps
  // children destroyed later from calling RemoveChild on this object.
  ForgetSharingChildren();
  for (Control* c : children_) c->parent_ = nullptr;
  children_.clear();
  DestroyHandle();
}

// The new child goes to the end of the list, which GraphicChildAt treats as the top. Without a
// window here nothing more is done; HandleNeeded creates the children's windows later.
void WinControl::AddChild(Control* c) {
  children_.push_back(c);
  if (HandleAllocated()) {
    if (auto* w = dynamic_cast<WinControl*>(c)) w->HandleNeeded();
    c->Invalidate();
  }
}

void WinControl::RemoveChild(Control* c) {
  auto it = std::find(children_.begin(), children_.end(), c);
  if (it == children_.end()) return;
  children_.erase(it);
  if (HandleAllocated()) InvalidateArea(c->BoundsRect());
}

// Walks from the last child added to the first, so the topmost wins. PtInRect leaves out the right
// and bottom edges: a child with left 10 and width 20 is hit at x 10 to 29.
GraphicControl* WinControl::GraphicChildAt(int x, int y) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    auto* g = dynamic_cast<GraphicControl*>(*it);
    if (!g || !g->Visible()) continue;
    RECT r = g->BoundsRect();
    POINT p{x, y};
    if (PtInRect(&r, p)) return g;
  }
  return nullptr;
}

void WinControl::FillCreateParams(CreateParams& p) {
  p.style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0);
  p.x = left_;
  p.y = top_;
  p.width = width_;
  p.height = height_;
  p.parent = parent_ ? parent_->Handle() : nullptr;
}

// Creating the parent runs its own loop over its children, which can already have made this
// window; hence the second check. Sharing takes the parent's handle, which may itself be shared,
// and repaints the whole window. The children follow once Handle() is valid, because their
// parameters and windows depend on it.
void WinControl::HandleNeeded() {
  if (HandleAllocated()) return;
  if (parent_) parent_->HandleNeeded();
  if (HandleAllocated()) return;  // the parent created us with its children
  CreateParams p;
  FillCreateParams(p);
  if (sharesParentWindow && parent_ && align == Align::Client) {
    sharedWindow_ = parent_->Handle();
    sharedCursor_ = p.cursor ? LoadCursorA(nullptr, p.cursor) : nullptr;
    InvalidateRect(sharedWindow_, nullptr, FALSE);
  } else {
    CreateOwnWindow(p);
  }
  HandleCreated();
  for (Control* c : children_)
    if (auto* w = dynamic_cast<WinControl*>(c)) w->HandleNeeded();
  RealignChildren();
}

// During CreateWindowExA, a class registered here already sends its messages to StaticWndProc,
// which stores the handle. A class that exists with another procedure does not, so its handle is
// stored afterwards and its procedure replaced.
void WinControl::CreateOwnWindow(const CreateParams& p) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof(existing);
  if (!GetClassInfoExA(instance, p.className.c_str(), &existing)) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = p.classStyle;
    wc.lpfnWndProc = StaticWndProc;
    wc.hInstance = instance;
    wc.hCursor = p.cursor ? LoadCursorA(nullptr, p.cursor) : nullptr;
    wc.lpszClassName = p.className.c_str();
    if (!RegisterClassExA(&wc)) throw LastError("Error creating window class");
  }
  HWND hwnd = CreateWindowExA(p.exStyle, p.className.c_str(), p.caption.c_str(), p.style, p.x, p.y,
                              p.width, p.height, p.parent, p.id, instance, this);
  if (!hwnd) throw LastError("Error creating window");
  if (!hwnd_) hwnd_.reset(hwnd);  // our own classes stored it in WM_NCCREATE
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC)) != StaticWndProc) {
    // A system control class: route its messages through us first.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The user data is set before this swap: StaticWndProc passes messages of a window without an
    // object to DefWindowProcA, which would bypass the native procedure.
    nativeProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StaticWndProc)));
  }
}

// A sharing control only forgets the handle, as the window is the parent's; its windowed children
// are taken down one by one because that window may live on. For an own window, the handle is
// released and the user data cleared before DestroyWindow, so the messages sent during destruction
// no longer reach this object's WndProc.
void WinControl::DestroyHandle() {
  if (sharedWindow_) {
    compositor_.DropMoves();
    sharedWindow_ = nullptr;
    for (Control* c : children_)
      if (auto* w = dynamic_cast<WinControl*>(c)) w->DestroyHandle();
    return;
  }
  if (!hwnd_) return;
  ForgetSharingChildren();
  compositor_.DropMoves();
  HWND h = hwnd_.release();
  SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  if (nativeProc_) SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(nativeProc_));
  DestroyWindow(h);
}

void WinControl::SetBounds(int left, int top, int width, int height) {
  compositor_.ResolveMoves();  // while the screen still shows them where they were
  Control::SetBounds(left, top, width, height);
  if (sharedWindow_)
    RealignChildren();  // what a window of its own would do on WM_SIZE
  else if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WinControl::VisibilityChanged() {
  if (sharedWindow_)
    InvalidateRect(sharedWindow_, nullptr, FALSE);  // the parent paints it now, or this again
  else if (HandleAllocated())
    ShowWindow(Handle(), visible_ ? SW_SHOWNA : SW_HIDE);
}

void WinControl::Invalidate() {
  compositor_.ResolveMoves();
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
}

// A sharing control passes r on unchanged, since its coordinates are those of the shared window.
void WinControl::InvalidateArea(const RECT& r) {
  compositor_.ResolveMoves();
  if (HandleAllocated()) InvalidateRect(Handle(), &r, FALSE);
}

// Tests hwnd_ rather than Handle(): a sharing control answers with its own stored width, as does
// one without a window. A client rectangle starts at 0, so its right edge is the width.
int WinControl::ClientWidth() const {
  if (!hwnd_) return width_;
  RECT r;
  GetClientRect(hwnd_.get(), &r);
  return r.right;
}

int WinControl::ClientHeight() const {
  if (!hwnd_) return height_;
  RECT r;
  GetClientRect(hwnd_.get(), &r);
  return r.bottom;
}

// With several visible sharing children, the first in the list gets the messages.
WinControl* WinControl::SharingChild() const {
  for (Control* c : children_)
    if (auto* w = dynamic_cast<WinControl*>(c); w && w->sharedWindow_ && w->visible_) return w;
  return nullptr;
}

// Hidden children are included, unlike in SharingChild, because they hold the window's handle too.
void WinControl::ForgetSharingChildren() {
  for (Control* c : children_)
    if (auto* w = dynamic_cast<WinControl*>(c); w && w->sharedWindow_) w->DestroyHandle();
}

// Resizing a child realigns its own children in turn, through WM_SIZE for a window of its own or
// directly from SetBounds for a shared one.
void WinControl::RealignChildren() {
  if (!HandleAllocated()) return;
  RECT client{0, 0, width_, height_};
  if (!sharedWindow_) GetClientRect(Handle(), &client);
  for (Control* c : children_)
    if (c->align == Align::Client) c->SetBounds(0, 0, client.right, client.bottom);
}

LRESULT WinControl::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (nativeProc_) return CallWindowProcA(nativeProc_, Handle(), msg, wp, lp);
  return DefWindowProcA(Handle(), msg, wp, lp);
}

// WM_NOTIFY carries its sender inside the NMHDR, the other messages carry it in lp. With a null
// source, children are asked in list order until one reports the message handled.
bool WinControl::ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  HWND source = reinterpret_cast<HWND>(lp);
  if (msg == WM_NOTIFY) source = reinterpret_cast<NMHDR*>(lp)->hwndFrom;
  for (Control* c : children_) {
    auto* w = dynamic_cast<WinControl*>(c);
    if (!w || (source && w->Handle() != source)) continue;
    if (w->Reflected(msg, wp, lp, result)) return true;
  }
  return false;
}

LRESULT WinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Also covers a window that the system destroys along with its parent window, where
  // DestroyHandle was not called on this control.
  if (msg == WM_NCDESTROY) ForgetSharingChildren();
  // What a child's own window would have been sent.
  if (msg == WM_ERASEBKGND || msg == WM_PAINT || msg == WM_SETCURSOR ||
      (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST))
    if (WinControl* sharing = SharingChild()) return sharing->WndProc(msg, wp, lp);
  switch (msg) {
    case WM_SETCURSOR:
      // A window of its own would show its class's cursor over it.
      if (sharedWindow_ && LOWORD(lp) == HTCLIENT) {
        SetCursor(sharedCursor_);
        return TRUE;
      }
      break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      // Native controls report to their parent: hand it on to the control.
      // A command without a source goes to every child only for the dialog
      // keys' IDOK and IDCANCEL.
      const bool broadcast = msg == WM_COMMAND && !lp && (wp == IDOK || wp == IDCANCEL);
      // Without a source window the message is this window's own, such as a menu command or its
      // standard scroll bar, so it goes to the default procedure.
      if (!lp && !broadcast) break;
      LRESULT r = 0;
      if (ReflectToChild(msg, wp, lp, r)) return r;
      break;
    }
    case WM_ERASEBKGND:
      if (nativeProc_) break;
      return 1;  // the paint covers everything
    case WM_PAINT:
      if (nativeProc_) break;
      compositor_.PaintUpdateRegion();
      return 0;
    case WM_SIZE: RealignChildren(); break;
    case WM_MOUSEMOVE: {
      // The cast to short keeps the sign: with the mouse captured and left of the window, a low
      // word of 0xFFFF is x = -1, not 65535.
      const int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
      // A graphic child under the mouse takes the move even without a handler; this control's own
      // handler then does not run. At x = 35 a child with left 30 is told 5.
      if (GraphicControl* g = GraphicChildAt(x, y)) {
        if (g->OnMouseMove) g->OnMouseMove(*g, x - g->Left(), y - g->Top());
      } else if (OnMouseMove) {
        OnMouseMove(*this, x, y);
      }
      break;
    }
  }
  return DefaultProc(msg, wp, lp);
}

LRESULT CALLBACK WinControl::StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    auto* self = static_cast<WinControl*>(cs->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    if (self) self->hwnd_.reset(hwnd);
  }
  auto* self = reinterpret_cast<WinControl*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  // Messages sent before WM_NCCREATE, or after DestroyHandle cleared the user data, find no object
  // and get the system's default handling.
  if (!self || self->Handle() != hwnd) return DefWindowProcA(hwnd, msg, wp, lp);
  // Exceptions must not cross the system's frames: report them here, as the
  // application's default error handling does.
  try {
    LRESULT r = self->WndProc(msg, wp, lp);
    if (msg == WM_NCDESTROY) self->hwnd_.release();  // the window is gone
    return r;
  } catch (const std::exception& e) {
    Application::Instance().HandleException(e);
  } catch (...) {
    Application::Instance().HandleException(Exception("Unknown error"));
  }
  return 0;
}

}  // namespace ui
