// A drawing surface over a device context, with a pen made on demand by
// CreatePenIndirect. The canvas does not own the DC; it puts back whatever
// pen the DC had when it is released.
#pragma once
#include <windows.h>

#include <cstdint>

#include "handle.h"

namespace ui {

class Canvas {
 public:
  Canvas() = default;
  explicit Canvas(HDC dc) : dc_(dc) {}
  ~Canvas() { Detach(); }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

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
  void CopyRect(const RECT& dest, const Canvas& src, const RECT& srcRect);

  // Called after drawing, e.g. so that an owning picture can repaint.
  void (*onChange)(void* context) = nullptr;
  void* onChangeContext = nullptr;

 private:
  void RequirePen();
  void Changed() {
    if (onChange) onChange(onChangeContext);
  }

  HDC dc_ = nullptr;
  UniquePen pen_;
  HGDIOBJ originalPen_ = nullptr;
  bool penDirty_ = true;
  uint32_t penColor_ = 0;
  int penWidth_ = 1;
};

inline COLORREF ToColorRef(uint32_t rgb) {
  return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace ui
