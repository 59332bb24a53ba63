#include "ui/control.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ui/application.h"
#include "ui/canvas.h"
#include "ui/exception.h"

namespace ui {

Control::~Control() {
  if (parent_) parent_->RemoveChild(this);
}

void Control::SetParent(WinControl* parent) {
  if (parent_ == parent) return;
  if (parent_) parent_->RemoveChild(this);
  parent_ = parent;
  if (parent_) parent_->AddChild(this);
}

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

namespace {
// Controls with changes waiting for FlushInvalidation; GUI thread only.
std::vector<GraphicControl*>& Pending() {
  static std::vector<GraphicControl*> pending;
  return pending;
}
}  // namespace

GraphicControl::~GraphicControl() {
  auto& p = Pending();
  p.erase(std::remove(p.begin(), p.end(), this), p.end());
}

void GraphicControl::DeferInvalidation() {
  auto& p = Pending();
  if (std::find(p.begin(), p.end(), this) == p.end()) p.push_back(this);
}

void GraphicControl::FlushPendingInvalidations() {
  std::vector<GraphicControl*> now;
  now.swap(Pending());
  for (GraphicControl* g : now) g->FlushInvalidation();
}

void GraphicControl::SetBounds(int left, int top, int width, int height) {
  if (left != left_ || top != top_ || width != width_ || height != height_)
    FlushPendingInvalidations();
  Control::SetBounds(left, top, width, height);
}

void GraphicControl::Invalidate() {
  if (parent_ && visible_) parent_->InvalidateArea(BoundsRect());
}

void GraphicControl::BoundsChanged(const RECT& oldBounds) {
  if (parent_ && visible_) parent_->GraphicChildMoved(*this, oldBounds);
}

void GraphicControl::VisibilityChanged() {
  if (parent_) parent_->InvalidateArea(BoundsRect());
}

// --- WinControl -----------------------------------------------------------

WinControl::~WinControl() {
  for (Control* c : children_) c->parent_ = nullptr;
  children_.clear();
  DestroyHandle();
}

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

void WinControl::HandleNeeded() {
  if (HandleAllocated()) return;
  if (parent_) parent_->HandleNeeded();
  if (HandleAllocated()) return;  // the parent created us with its children
  CreateParams p;
  FillCreateParams(p);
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
    nativeProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StaticWndProc)));
  }
  HandleCreated();
  for (Control* c : children_)
    if (auto* w = dynamic_cast<WinControl*>(c)) w->HandleNeeded();
  RealignChildren();
}

void WinControl::DestroyHandle() {
  if (!hwnd_) return;
  HWND h = hwnd_.release();
  SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  if (nativeProc_) SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(nativeProc_));
  DestroyWindow(h);
}

void WinControl::SetBounds(int left, int top, int width, int height) {
  Control::SetBounds(left, top, width, height);
  if (HandleAllocated())
    SetWindowPos(Handle(), nullptr, left_, top_, width_, height_, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WinControl::VisibilityChanged() {
  if (HandleAllocated()) ShowWindow(Handle(), visible_ ? SW_SHOWNA : SW_HIDE);
}

void WinControl::Invalidate() {
  if (HandleAllocated()) InvalidateRect(Handle(), nullptr, FALSE);
}

void WinControl::InvalidateArea(const RECT& r) {
  if (HandleAllocated()) InvalidateRect(Handle(), &r, FALSE);
}

namespace {

UniqueRegion RectRegion(const RECT& r) { return UniqueRegion(CreateRectRgnIndirect(&r)); }

void AddRect(HRGN to, const RECT& r) {
  if (IsRectEmpty(&r)) return;
  UniqueRegion piece = RectRegion(r);
  CombineRgn(to, to, piece.get(), RGN_OR);
}

std::vector<RECT> RegionRects(HRGN rgn) {
  std::vector<RECT> rects;
  const DWORD size = GetRegionData(rgn, 0, nullptr);
  if (size == 0) return rects;
  std::vector<char> buffer(size);
  auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
  if (GetRegionData(rgn, size, data) == 0) return rects;
  const RECT* first = reinterpret_cast<const RECT*>(data->Buffer);
  rects.assign(first, first + data->rdh.nCount);
  return rects;
}

}  // namespace

void WinControl::InvalidateAreas(const std::vector<RECT>& parts) {
  if (!HandleAllocated() || parts.empty()) return;
  if (parts.size() == 1) return InvalidateArea(parts[0]);
  UniqueRegion all(CreateRectRgn(0, 0, 0, 0));
  for (const RECT& r : parts) AddRect(all.get(), r);
  InvalidateRgn(Handle(), all.get(), FALSE);
}

void WinControl::GraphicChildMoved(const GraphicControl& child, const RECT& oldBounds) {
  if (!HandleAllocated()) return;
  // What was drawn before the move must be in the update region before
  // pixels on screen are copied.
  GraphicControl::FlushPendingInvalidations();
  if (ScrollMovedChild(child, oldBounds)) return;
  InvalidateArea(oldBounds);
  InvalidateArea(child.BoundsRect());
}

namespace {
constexpr int kMaxScrollStep = 8;
}  // namespace

bool WinControl::ScrollMovedChild(const GraphicControl& child, const RECT& o) {
  const RECT n = child.BoundsRect();
  const int dx = n.left - o.left, dy = n.top - o.top;
  const int w = o.right - o.left, h = o.bottom - o.top;
  // Straight moves only: one copy per move keeps the order of reads and
  // writes trivial.
  if ((dx == 0) == (dy == 0) || n.right - n.left != w || n.bottom - n.top != h) return false;
  // Only the short steps of a drifting picture. A long jump (the new place
  // at an activation, after another window was active) was seen to copy
  // pixels that were not right on screen under Wine; repainting once costs
  // little.
  if (std::abs(dx) > kMaxScrollStep || std::abs(dy) > kMaxScrollStep || !child.Opaque())
    return false;
  if (std::abs(dx) >= w || std::abs(dy) >= h) return false;
  if (!IsWindowVisible(Handle()) || IsIconic(Handle())) return false;
  for (Control* c : children_)
    if (dynamic_cast<WinControl*>(c) && c->Visible()) return false;  // child windows clip the copy

  RECT client;
  GetClientRect(Handle(), &client);
  RECT shifted = client, src, dst;
  OffsetRect(&shifted, -dx, -dy);
  // Pixels of the old place that stay on screen after the move.
  if (!IntersectRect(&src, &o, &client) || !IntersectRect(&src, &src, &shifted)) return false;
  dst = src;
  OffsetRect(&dst, dx, dy);

  UniqueRegion stale(CreateRectRgn(0, 0, 0, 0));
  const bool anyStale = GetUpdateRgn(Handle(), stale.get(), FALSE) > NULLREGION;
  UniqueRegion repaint(CreateRectRgn(0, 0, 0, 0));
  ScrollWindowEx(Handle(), dx, dy, &src, &dst, repaint.get(), nullptr, 0);

  // Everything the move touched, except what the copy put in place.
  RECT touched;
  UnionRect(&touched, &o, &n);
  IntersectRect(&touched, &touched, &client);
  UniqueRegion rest = RectRegion(touched), copied = RectRegion(dst);
  CombineRgn(rest.get(), rest.get(), copied.get(), RGN_DIFF);
  CombineRgn(repaint.get(), repaint.get(), rest.get(), RGN_OR);
  // Pixels copied from a place still waiting for its paint are stale too.
  if (anyStale) {
    UniqueRegion from = RectRegion(src);
    CombineRgn(stale.get(), stale.get(), from.get(), RGN_AND);
    OffsetRgn(stale.get(), dx, dy);
    CombineRgn(repaint.get(), repaint.get(), stale.get(), RGN_OR);
  }
  // Controls above it were copied along or copied over.
  bool above = false;
  for (Control* c : children_) {
    if (c == &child) {
      above = true;
      continue;
    }
    if (!above || !c->Visible()) continue;
    RECT r = c->BoundsRect(), moved = r, part;
    OffsetRect(&moved, dx, dy);
    if (IntersectRect(&part, &r, &dst)) AddRect(repaint.get(), part);
    if (IntersectRect(&part, &moved, &dst)) AddRect(repaint.get(), part);
  }
  InvalidateRgn(Handle(), repaint.get(), FALSE);
  return true;
}

void WinControl::PaintUpdateRegion() {
  UniqueRegion update(CreateRectRgn(0, 0, 0, 0));
  const int kind = GetUpdateRgn(Handle(), update.get(), FALSE);
  PaintGuard paint(Handle());
  const RECT& box = paint.area();
  if (kind == COMPLEXREGION) {
    const std::vector<RECT> rects = RegionRects(update.get());
    long long pieces = 0;
    for (const RECT& r : rects) pieces += 1LL * (r.right - r.left) * (r.bottom - r.top);
    const long long whole = 1LL * (box.right - box.left) * (box.bottom - box.top);
    if (!rects.empty() && rects.size() <= 512 && pieces * 2 < whole) {
      for (const RECT& r : rects) PaintClient(paint.dc(), r);
      return;
    }
  }
  PaintClient(paint.dc(), box);
}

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

void WinControl::RealignChildren() {
  if (!HandleAllocated()) return;
  RECT client;
  GetClientRect(Handle(), &client);
  for (Control* c : children_)
    if (c->align == Align::Client) c->SetBounds(0, 0, client.right, client.bottom);
}

void WinControl::PaintClient(HDC dc, const RECT& area) {
  if (area.right <= area.left || area.bottom <= area.top) return;
  if (PaintDirect(dc, area)) return;
  // Only the rows where controls overlap (the credits line over the band)
  // need composing; the rest can still go straight to the screen.
  constexpr int kBandRows = 64;
  for (int top = area.top; top < area.bottom; top += kBandRows) {
    const RECT band{area.left, top, area.right, std::min(int(area.bottom), top + kBandRows)};
    if (!PaintDirect(dc, band)) PaintBuffered(dc, band);
  }
}

// Straight to dc when every graphic child in the area is opaque and none
// overlaps another there: every pixel is then written once, so nothing
// flickers.
bool WinControl::PaintDirect(HDC dc, const RECT& area) {
  std::vector<GraphicControl*> shown;
  for (Control* c : children_) {
    auto* g = dynamic_cast<GraphicControl*>(c);
    if (!g || !g->Visible()) continue;
    RECT bounds = g->BoundsRect(), part;
    if (!IntersectRect(&part, &bounds, &area)) continue;
    if (!g->Opaque()) return false;
    for (GraphicControl* below : shown) {
      RECT b = below->BoundsRect(), both;
      if (IntersectRect(&both, &b, &part)) return false;
    }
    shown.push_back(g);
  }
  UniqueRegion bare = RectRegion(area);
  for (GraphicControl* g : shown) {
    UniqueRegion covered = RectRegion(g->BoundsRect());
    CombineRgn(bare.get(), bare.get(), covered.get(), RGN_DIFF);
  }
  RECT box;
  if (GetRgnBox(bare.get(), &box) != NULLREGION) {
    UniqueBrush background(CreateSolidBrush(ToColorRef(color)));
    FillRgn(dc, bare.get(), background.get());
  }
  POINT origin;
  for (GraphicControl* g : shown) {
    RECT clip, bounds = g->BoundsRect();
    IntersectRect(&clip, &bounds, &area);
    OffsetRect(&clip, -g->Left(), -g->Top());
    SetViewportOrgEx(dc, g->Left(), g->Top(), &origin);
    g->Paint(dc, clip);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
  }
  return true;
}

// Composes the area off screen, then copies it in one go.
void WinControl::PaintBuffered(HDC dc, const RECT& area) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (!bufferDC_) {
    bufferDC_.reset(CreateCompatibleDC(dc));
    if (!bufferDC_) ThrowOutOfMemory();
  }
  if (!buffer_ || bufferWidth_ < w) {
    // Grows to the widest band asked for; the bands of PaintClient are at
    // most 64 rows high.
    UniqueBitmap grown(CreateCompatibleBitmap(dc, std::max(w, bufferWidth_), std::max(h, 64)));
    if (!grown) ThrowOutOfMemory();
    bufferSelected_.Select(bufferDC_.get(), grown.get());
    buffer_ = std::move(grown);  // the old one is out of the DC by now
    bufferWidth_ = std::max(w, bufferWidth_);
  }
  HDC mem = bufferDC_.get();
  SetViewportOrgEx(mem, -area.left, -area.top, nullptr);
  UniqueBrush background(CreateSolidBrush(ToColorRef(color)));
  ::FillRect(mem, &area, background.get());
  for (Control* c : children_) {
    auto* g = dynamic_cast<GraphicControl*>(c);
    if (!g || !g->Visible()) continue;
    RECT bounds = g->BoundsRect(), clip;
    if (!IntersectRect(&clip, &bounds, &area)) continue;
    SetViewportOrgEx(mem, g->Left() - area.left, g->Top() - area.top, nullptr);
    OffsetRect(&clip, -g->Left(), -g->Top());
    g->Paint(mem, clip);
  }
  SetViewportOrgEx(mem, 0, 0, nullptr);
  BitBlt(dc, area.left, area.top, w, h, mem, 0, 0, SRCCOPY);
}

LRESULT WinControl::DefaultProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (nativeProc_) return CallWindowProcA(nativeProc_, Handle(), msg, wp, lp);
  return DefWindowProcA(Handle(), msg, wp, lp);
}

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
  switch (msg) {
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
      PaintUpdateRegion();
      return 0;
    case WM_SIZE: RealignChildren(); break;
    case WM_MOUSEMOVE: {
      const int x = static_cast<short>(LOWORD(lp)), y = static_cast<short>(HIWORD(lp));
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
