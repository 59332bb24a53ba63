// Reads the fields of a BMP file image that the tests check.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/bmp_layout.h"

struct BmpView {
  explicit BmpView(const uint8_t* data, size_t size) : p(data), n(size) {}
  uint32_t U32(size_t at) const { return bmp::Read32(p + at); }
  uint16_t U16(size_t at) const { return bmp::Read16(p + at); }
  uint32_t FileSize() const { return U32(bmp::offset::kFileSize); }
  uint32_t OffBits() const { return U32(bmp::offset::kOffBits); }
  int32_t Width() const { return int32_t(U32(bmp::offset::kWidth)); }
  int32_t Height() const { return int32_t(U32(bmp::offset::kHeight)); }
  int BitCount() const { return U16(bmp::offset::kBitCount); }
  int32_t XPelsPerMeter() const { return int32_t(U32(bmp::offset::kXPelsPerMeter)); }
  int32_t YPelsPerMeter() const { return int32_t(U32(bmp::offset::kYPelsPerMeter)); }
  uint32_t ColorsUsed() const { return U32(bmp::offset::kClrUsed); }
  size_t Stride() const { return size_t(bmp::Stride(uint32_t(Width()), uint32_t(BitCount()))); }
  // Colour table entry i as blue, green, red, reserved.
  const uint8_t* Color(int i) const {
    return p + bmp::offset::kColorTable + bmp::kColorEntrySize * size_t(i);
  }
  // Row y of the picture, counted from the top.
  const uint8_t* Row(int y) const {
    return p + size_t(bmp::RowOffset(OffBits(), Stride(), uint32_t(Height()), uint32_t(y)));
  }
  const uint8_t* p;
  size_t n;
};
