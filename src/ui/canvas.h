// A drawing surface with a pen made on demand by CreatePenIndirect. A canvas
// draws either on a device context it does not own (it puts back whatever
// pen the DC had when it is released) or on a target, a bitmap, that says
// which device contexts hold the pixels a drawing touches.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>

#include "ui/handle.h"
#include "ui/line_drawing.h"

namespace ui {

// What a bitmap's canvas draws on. Every drawing knows its bounding box
// first, so the bitmap only has to make private the pixels it touches.
class CanvasTarget {
 public:
  // Runs draw at once for each DC that holds a part of bounds (picture
  // coordinates, which draw uses as they are).
  virtual void DrawOn(const RECT& bounds, const std::function<void(HDC)>& draw) = 0;
  // Draws the line, at once or when its pixels are first needed.
  virtual void DrawLine(const LineDrawing& line) = 0;
  // A DC that holds the whole picture, for reading.
  virtual HDC SourceDC() = 0;

 protected:
  ~CanvasTarget() = default;
};

class Canvas {
 public:
  Canvas() = default;
  explicit Canvas(HDC dc) : dc_(dc) {}
  explicit Canvas(CanvasTarget* target) : target_(target) {}
  ~Canvas() { Detach(); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // The DC drawn on; null for a canvas over a target.
  HDC Handle() const { return dc_; }
  void Attach(HDC dc);
  void Detach();

  // Pen colour as 0xRRGGBB and width in pixels; the pen is rebuilt lazily.
  void SetPenColor(uint32_t rgb);
  void SetPenWidth(int width);
  uint32_t PenColor() const { return penColor_; }
  int PenWidth() const { return penWidth_; }

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void FillRect(const RECT& r, uint32_t rgb);
  // Stretching copy of src's rectangle into this canvas's rectangle.
  void CopyRect(const RECT& dest, Canvas& src, const RECT& srcRect);

 private:
  void RequirePen();

  HDC dc_ = nullptr;
  CanvasTarget* target_ = nullptr;
  UniquePen pen_;
  SelectGuard penSelected_;  // pen_ in dc_; gives the DC its own pen back
  bool penDirty_ = true;
  uint32_t penColor_ = 0;
  int penWidth_ = 1;
  POINT pos_{0, 0};
};

inline COLORREF ToColorRef(uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace ui
