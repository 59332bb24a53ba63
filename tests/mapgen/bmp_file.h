// Reads the stored map picture for the checks: the file's bytes and pixels
// found by the address rule of the format.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/bmp_layout.h"

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) { return bmp::Read32(&b[at]); }
inline uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return bmp::Read16(&b[at]); }

struct Rgb8 {
  int r, g, b;
};

// Pixel (x, y), y from the top, of a 24-bit bottom-up BMP of the given size.
inline Rgb8 PixelAt(const std::vector<uint8_t>& b, int width, int height, int x, int y) {
  const uint64_t stride = bmp::Stride(uint32_t(width), 24);
  const size_t at =
      size_t(bmp::RowOffset(bmp::kHeadersSize, stride, uint32_t(height), uint32_t(y))) +
      3 * size_t(x);
  return {b[at + 2], b[at + 1], b[at]};
}

inline double Luma(Rgb8 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
