// Reads the fields of a BMP file image that the tests check.
#pragma once
#include <cstddef>
#include <cstdint>

struct BmpView {
  explicit BmpView(const uint8_t* data, size_t size) : p(data), n(size) {}
  uint32_t U32(size_t at) const {
    return p[at] | p[at + 1] << 8 | p[at + 2] << 16 | uint32_t(p[at + 3]) << 24;
  }
  uint16_t U16(size_t at) const { return uint16_t(p[at] | p[at + 1] << 8); }
  uint32_t FileSize() const { return U32(2); }
  uint32_t OffBits() const { return U32(10); }
  int32_t Width() const { return int32_t(U32(18)); }
  int32_t Height() const { return int32_t(U32(22)); }
  int BitCount() const { return U16(28); }
  int32_t XPelsPerMeter() const { return int32_t(U32(38)); }
  int32_t YPelsPerMeter() const { return int32_t(U32(42)); }
  uint32_t ColorsUsed() const { return U32(46); }
  size_t Stride() const { return ((size_t(Width()) * BitCount() + 31) / 32) * 4; }
  // Colour table entry i as blue, green, red, reserved.
  const uint8_t* Color(int i) const { return p + 54 + 4 * i; }
  // Row y of the picture, counted from the top.
  const uint8_t* Row(int y) const { return p + OffBits() + size_t(Height() - 1 - y) * Stride(); }
  const uint8_t* p;
  size_t n;
};
