// A device-independent bitmap (a DIB section) and the memory DC it is
// selected into, owned together. The destructor puts the DC's original
// bitmap back before freeing either. Move-only; Assign makes a deep copy.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "canvas.h"
#include "handle.h"

namespace ui {

class Bitmap {
 public:
  Bitmap() = default;
  ~Bitmap();
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int BitCount() const { return bitCount_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  // Bytes per row, a multiple of four.
  int Stride() const { return ((width_ * bitCount_ + 31) / 32) * 4; }

  // Resizing drops the contents; a new bitmap is 24 bits, filled black.
  void SetWidth(int w) { SetSize(w, height_); }
  void SetHeight(int h) { SetSize(width_, h); }
  void SetSize(int w, int h);
  void Clear();

  // Deep copy of the other bitmap's pixels, format, colours and resolution.
  void Assign(const Bitmap& other);

  // Loads a Windows BMP file image (24 or 8 bits, uncompressed). Throws
  // ui::Exception on a malformed image, leaving this bitmap unchanged.
  void LoadFromBmp(const uint8_t* data, size_t size);

  // Rows as stored: bottom-up, like the BMP file. Flushes pending GDI work.
  uint8_t* Bits();
  const uint8_t* Bits() const;
  // The colour of picture pixel (x, y), y counted from the top, as 0xRRGGBB.
  uint32_t Pixel(int x, int y) const;

  const std::vector<RGBQUAD>& ColorTable() const { return colors_; }
  int XPelsPerMeter() const { return xPels_; }
  int YPelsPerMeter() const { return yPels_; }
  // A logical palette built from the colour table (8 bits) or a halftone
  // palette (24 bits on a palette display); null when none is needed.
  HPALETTE Palette();

  HDC DC() const { return dc_.get(); }
  Canvas& GetCanvas() { return canvas_; }

 private:
  void Create(int w, int h, int bitCount, const std::vector<RGBQUAD>& colors);
  void Release();

  UniqueMemoryDC dc_;
  UniqueBitmap dib_;
  HGDIOBJ originalBitmap_ = nullptr;
  uint8_t* bits_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  int bitCount_ = 24;
  int xPels_ = 0;
  int yPels_ = 0;
  std::vector<RGBQUAD> colors_;
  UniquePalette palette_;
  Canvas canvas_;
};

}  // namespace ui
