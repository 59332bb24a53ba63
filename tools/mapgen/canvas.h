// The picture being painted: a cairo RGB24 surface plus plain pixel access,
// so per-pixel passes and vector drawing work on the same memory.
//
// Everything is laid out in picture units, the pixels of the picture at its
// first size (5006 x 1200); a canvas of scale 2 has two pixels to the unit
// each way. Cairo draws in units (the surface's device scale); per-pixel
// passes turn a pixel into units with Centre and Sample. Grain and stipple
// stay per pixel: at 2x their dots are finer, as fine as the grid.
#pragma once
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "mapgen/cairo_ref.h"

namespace mapgen {

// Angles are radians throughout the generator.
constexpr double kPi = 3.14159265358979323846;

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
inline Rgb Multiply(Rgb a, Rgb b) {
  return {a.r * b.r / 255.f, a.g * b.g / 255.f, a.b * b.b / 255.f};
}
inline float Luma(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// How much of a pixel an engraved line covers, off being the distance in
// units from the pixel to the line's middle and Clamp01(edge - off) the
// coverage at scale 1: the same line, its edge ramp one pixel wide.
inline float LineCover(float edge, float off, int scale) {
  const float pixel = 1.f / float(scale);
  return Clamp01((edge - 0.5f * (1.f - pixel) - off) * float(scale));
}
inline float Smoothstep(float e0, float e1, float x) {
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

inline uint32_t Pack(Rgb c) {
  auto q = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 255.f))); };
  return (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
}
inline Rgb Unpack(uint32_t p) {
  return {float((p >> 16) & 255), float((p >> 8) & 255), float(p & 255)};
}

// Cairo source colour from 0..255 components.
inline void SetColor(cairo_t* cr, Rgb c, double alpha = 1.0) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, alpha);
}

class Canvas {
 public:
  // A picture of the given size in units, at `scale` pixels to the unit.
  Canvas(int unit_width, int unit_height, int scale = 1);
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // Pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  // Units.
  int unit_width() const { return width_ / scale_; }
  int unit_height() const { return height_ / scale_; }
  int scale() const { return scale_; }
  cairo_surface_t* surface() const { return surface_.get(); }

  // Where a pixel's centre lies, in units.
  double Centre(int px) const { return (px + 0.5) / scale_; }
  // Where the textures are evaluated for a pixel: half a unit before its
  // centre, which at scale 1 is the pixel's own index.
  float Sample(int px) const { return (px + 0.5f) / float(scale_) - 0.5f; }

  // Call Flush() before touching pixels after cairo drawing, MarkDirty() after.
  void Flush() { cairo_surface_flush(surface_); }
  void MarkDirty() { cairo_surface_mark_dirty(surface_); }

  uint32_t* Row(int y) { return reinterpret_cast<uint32_t*>(data_ + size_t(y) * stride_); }
  const uint32_t* Row(int y) const {
    return reinterpret_cast<const uint32_t*>(data_ + size_t(y) * stride_);
  }
  Rgb At(int x, int y) const { return Unpack(Row(y)[x]); }
  void Set(int x, int y, Rgb c) { Row(y)[x] = Pack(c); }

 private:
  int width_, height_, scale_;
  CairoSurface surface_;
  int stride_;
  unsigned char* data_;
};

}  // namespace mapgen
