// Controls: the base with a place on its parent, graphic controls that the
// parent paints (labels, pictures) and windowed controls (forms, panels,
// native buttons). Positions are relative to the parent's client area. How
// a windowed control paints its graphic children is its compositor's
// (ui/compositor.h).
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/compositor.h"
#include "ui/handle.h"

namespace ui {

class WinControl;

enum class Align { None, Client };

class Control {
 public:
  Control() = default;
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  std::string Name;

  WinControl* Parent() const { return parent_; }
  void SetParent(WinControl* parent);

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  RECT BoundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);

  Align align = Align::None;

  // Mouse position in the control's own coordinates.
  std::function<void(Control& sender, int x, int y)> OnMouseMove;

  virtual void Invalidate() = 0;

  // While a stored form's values are being applied, controls that would
  // otherwise do work on a property change (decode, relayout) only store.
  bool Loading() const { return loading_; }
  void BeginLoading() { loading_ = true; }
  virtual void EndLoading() { loading_ = false; }

 protected:
  virtual void BoundsChanged(const RECT& oldBounds) { (void)oldBounds; }
  virtual void VisibilityChanged() {}
  friend class WinControl;

  WinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool loading_ = false;
};

// A control without a window of its own: its parent paints it and passes it
// mouse moves.
class GraphicControl : public Control {
 public:
  // dc's origin is the control's top-left corner; clip is in the same
  // coordinates.
  virtual void Paint(HDC dc, const RECT& clip) = 0;
  void Invalidate() override;
  // True when Paint covers every pixel of the bounds, so that nothing below
  // shows through; a moved opaque control can reuse its pixels on screen.
  virtual bool Opaque() const { return false; }

  ~GraphicControl() override;

 protected:
  void BoundsChanged(const RECT& oldBounds) override;
  void VisibilityChanged() override;
};

struct CreateParams {
  std::string className;
  std::string caption;
  DWORD style = 0;
  DWORD exStyle = 0;
  int x = 0, y = 0, width = 0, height = 0;
  HWND parent = nullptr;  // parent for child windows, owner for top-level ones
  UINT classStyle = CS_DBLCLKS;
  LPCSTR cursor = IDC_ARROW;
  HMENU id = nullptr;
};

class WinControl : public Control {
 public:
  ~WinControl() override;

  // A control's own window, or the parent's that it shares.
  HWND Handle() const { return hwnd_ ? hwnd_.get() : sharedWindow_; }
  bool HandleAllocated() const { return Handle() != nullptr; }
  // Creates the window (and its children's) if it does not exist yet.
  void HandleNeeded();
  void DestroyHandle();

  void SetBounds(int left, int top, int width, int height) override;
  void Invalidate() override;
  void InvalidateArea(const RECT& r);
  // Several parts, with one call to the window system.
  void InvalidateAreas(const std::vector<RECT>& parts) { compositor_.Invalidate(parts); }
  // Paints the background and the graphic children, and repaints after
  // they move or change.
  Compositor& GetCompositor() { return compositor_; }

  // Background colour as 0xRRGGBB; painted behind graphic children.
  uint32_t color = 0xF0F0F0;

  // A control aligned to its parent's whole client area (Align::Client)
  // can do without a window of its own: it paints in the parent's window,
  // which hands it its paint and mouse messages, and its coordinates are
  // the parent's. Under Wine every paint of a child window costs more than
  // one of its parent's. Set before the window is made; other alignments
  // get a window of their own.
  bool sharesParentWindow = false;

  const std::vector<Control*>& Children() const { return children_; }
  void AddChild(Control* c);
  void RemoveChild(Control* c);
  // The topmost visible graphic child under a point of this client area.
  GraphicControl* GraphicChildAt(int x, int y) const;

  int ClientWidth() const;
  int ClientHeight() const;

 protected:
  virtual void FillCreateParams(CreateParams& params);
  virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
  LRESULT DefaultProc(UINT msg, WPARAM wp, LPARAM lp);
  // Runs once the window exists, before its children are created.
  virtual void HandleCreated() {}
  // A notification that the parent got from this control's window
  // (WM_COMMAND, WM_HSCROLL, WM_CTLCOLOR...), or a WM_COMMAND without a
  // source (IDOK, IDCANCEL from the dialog keys) offered to every child.
  // True when handled, with the answer in result.
  virtual bool Reflected(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
    (void)msg, (void)wp, (void)lp, (void)result;
    return false;
  }
  void RealignChildren();
  void VisibilityChanged() override;
  // Windows of native controls keep their own procedure; subclassing keeps
  // it as the default.
  WNDPROC nativeProc_ = nullptr;

 private:
  static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  // Registers the class if need be and makes the window.
  void CreateOwnWindow(const CreateParams& p);
  bool ReflectToChild(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  // The visible child that shares this window, if any.
  WinControl* SharingChild() const;
  // The parent's window goes: children that share it lose it with it.
  void ForgetSharingChildren();
  friend class Form;

  UniqueWindow hwnd_;
  HWND sharedWindow_ = nullptr;     // the parent's, while sharing it
  HCURSOR sharedCursor_ = nullptr;  // shown over it, as its own class's would be
  std::vector<Control*> children_;
  Compositor compositor_{*this};
};

}  // namespace ui
