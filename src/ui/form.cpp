#include "ui/form.h"

#include <algorithm>

#include "ui/application.h"
#include "ui/bitmap.h"
#include "ui/dpi.h"
#include "ui/native_control.h"
#include "ui/picture_palette.h"

namespace ui {

Form::Form() {
  visible_ = false;
  width_ = 320;
  height_ = 240;
}

Form::~Form() { DestroyHandle(); }

void Form::SetClientSize(int w, int h) {
  designClientWidth_ = w;
  designClientHeight_ = h;
  if (HandleAllocated()) {
    RECT r{0, 0, ScaleToDpi(w, dpi_), ScaleToDpi(h, dpi_)};
    AddFrame(r, GetWindowLongA(Handle(), GWL_STYLE), GetWindowLongA(Handle(), GWL_EXSTYLE));
    SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Form::AddFrame(RECT& r, DWORD style, DWORD exStyle) const {
  // An unscaled form keeps the frame the system gives every window.
  if (scaled)
    AdjustWindowRectForDpi(r, style, exStyle, dpi_);
  else
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
}

int Form::OpeningDpi() const {
  // A centred form opens on the primary monitor, a placed one where it is.
  const POINT at = position == Position::ScreenCenter ? POINT{0, 0} : POINT{left_, top_};
  return MonitorDpi(MonitorFromPoint(at, position == Position::ScreenCenter
                                             ? MONITOR_DEFAULTTOPRIMARY
                                             : MONITOR_DEFAULTTONEAREST));
}

void Form::RememberDesign() {
  if (designKnown_) return;
  designKnown_ = true;
  designFontHeight_ = font.height;
  for (Control* c : Children()) {
    auto* native = dynamic_cast<NativeControl*>(c);
    design_.push_back({c, c->BoundsRect(), native ? native->font.height : 0});
  }
}

void Form::ScaleTo(int dpi) {
  if (!scaled || dpi <= 0) return;
  RememberDesign();
  if (dpi == dpi_) return;
  dpi_ = dpi;
  font.height = ScaleToDpi(designFontHeight_, dpi);
  for (const DesignedControl& d : design_) {
    // A control taken off the form since is no longer ours to place.
    if (std::find(Children().begin(), Children().end(), d.control) == Children().end()) continue;
    const RECT& b = d.bounds;
    d.control->SetBounds(ScaleToDpi(b.left, dpi), ScaleToDpi(b.top, dpi),
                         ScaleToDpi(b.right - b.left, dpi), ScaleToDpi(b.bottom - b.top, dpi));
    // After the bounds: a label sized to its text measures anew in its font.
    if (auto* native = dynamic_cast<NativeControl*>(d.control); native && d.fontHeight) {
      native->font.height = ScaleToDpi(d.fontHeight, dpi);
      native->FontChanged();
    }
  }
}

void Form::FillCreateParams(CreateParams& p) {
  p.className = ClassName();
  p.caption = caption;
  p.style = WS_CLIPCHILDREN;
  switch (borderStyle) {
    case BorderStyle::None: p.style |= WS_POPUP; break;
    case BorderStyle::Dialog:
      p.style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
      p.exStyle |= WS_EX_DLGMODALFRAME;
      break;
    case BorderStyle::Single:
      p.style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
      if (!closeBoxOnly) p.style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
      break;
  }
  if (stayOnTop) p.exStyle |= WS_EX_TOPMOST;
  // Children are made after the form's window, so they are scaled in time.
  ScaleTo(OpeningDpi());
  RECT r{0, 0, designClientWidth_ ? ScaleToDpi(designClientWidth_, dpi_) : width_,
         designClientHeight_ ? ScaleToDpi(designClientHeight_, dpi_) : height_};
  AddFrame(r, p.style, p.exStyle);
  p.width = r.right - r.left;
  p.height = r.bottom - r.top;
  p.x = left_;
  p.y = top_;
  if (position == Position::ScreenCenter) {
    p.x = (GetSystemMetrics(SM_CXSCREEN) - p.width) / 2;
    p.y = (GetSystemMetrics(SM_CYSCREEN) - p.height) / 2;
  }
  p.parent = nullptr;  // no hidden application window to own it
  p.cursor = cursor;
}

void Form::HandleCreated() {
  // The window knows its density for sure; the guess before it may differ
  // (a placed form that straddles two monitors).
  if (scaled && WindowDpi(Handle()) != dpi_) {
    ScaleTo(WindowDpi(Handle()));
    SetClientSize(designClientWidth_, designClientHeight_);
  }
}

void Form::FinishCreation() {
  DoCreate();
  if (initiallyVisible) Show();
}

void Form::Show() {
  HandleNeeded();
  visible_ = true;
  if (!IsWindowVisible(Handle())) {
    ShowWindow(Handle(), SW_SHOW);
    ApplyWindowState();
  }
  SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Form::Hide() {
  visible_ = false;
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

void Form::SetWindowState(WindowState s) {
  windowState_ = s;
  if (!HandleAllocated() || !(visible_ || IsWindowVisible(Handle()))) return;  // applied on Show
  ApplyWindowState();
}

void Form::ApplyWindowState() {
  if (borderStyle == BorderStyle::None) {
    // A borderless maximised window is one that covers its monitor. Placing
    // it there directly, rather than through the system's maximised state,
    // also holds on displays without a window manager (Wine on a bare X
    // server keeps a maximised window at its old size).
    if (windowState_ == WindowState::Maximized) {
      MONITORINFO mi{};
      mi.cbSize = sizeof mi;
      GetMonitorInfoA(MonitorFromWindow(Handle(), MONITOR_DEFAULTTOPRIMARY), &mi);
      const RECT& r = mi.rcMonitor;
      RECT now;
      GetWindowRect(Handle(), &now);
      if (!EqualRect(&now, &r))
        SetWindowPos(Handle(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return;
  }
  const bool zoomed = IsZoomed(Handle()) != FALSE;
  if ((windowState_ == WindowState::Maximized) != zoomed)
    ShowWindow(Handle(), windowState_ == WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_RESTORE);
}

void Form::Close() {
  if (closing_) return;
  closing_ = true;
  Application& app = Application::Instance();
  const bool isMain = app.MainForm() == this;
  CloseAction action = isMain ? CloseAction::Free : CloseAction::Hide;
  if (OnClose) OnClose(action);
  closing_ = false;
  if (action == CloseAction::None) return;
  if (isMain) {
    app.Terminate();
  } else {
    Hide();
  }
}

LRESULT Form::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_ACTIVATE: {
      LRESULT r = DefaultProc(msg, wp, lp);
      active_ = LOWORD(wp) != WA_INACTIVE;
      // The system focuses the form itself; a dialog wants its first control.
      if (active_ && dialogKeys && !IsChild(Handle(), GetFocus()))
        if (HWND first = GetNextDlgTabItem(Handle(), nullptr, FALSE)) SetFocus(first);
      if (active_ && !HIWORD(wp) && OnActivate) OnActivate();
      return r;
    }
    case WM_CHAR:
      if (OnKeyPress) {
        char key = static_cast<char>(wp);
        OnKeyPress(key);
      }
      return 0;
    case WM_CLOSE: Close(); return 0;
    case DM_GETDEFID: {
      // Asked by the dialog manager: Enter belongs to the focused button.
      HWND focus = GetFocus();
      if (dialogKeys && IsChild(Handle(), focus) &&
          (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
        return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
      break;
    }
    case WM_NCCREATE:
      if (scaled) EnableFrameScaling(Handle());
      break;
    case WM_DISPLAYCHANGE: ScreenDepthChanged(); break;
    case WM_DPICHANGED:
      if (scaled) {
        ScaleTo(HIWORD(wp));
        // The system's rectangle keeps the form under the mouse and on the
        // new monitor.
        const RECT* r = reinterpret_cast<const RECT*>(lp);
        SetWindowPos(Handle(), nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      break;
    case WM_SIZE:
      if (borderStyle != BorderStyle::None) {
        if (wp == SIZE_MAXIMIZED) windowState_ = WindowState::Maximized;
        if (wp == SIZE_RESTORED) windowState_ = WindowState::Normal;
      }
      break;
  }
  return WinControl::WndProc(msg, wp, lp);
}

}  // namespace ui
