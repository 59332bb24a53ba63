// Reads the stored map picture for the checks: the file's bytes and pixels
// found by the address rule of the format.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline uint16_t Le16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

struct Rgb8 {
  int r, g, b;
};

// Pixel (x, y), y from the top, of a 24-bit bottom-up BMP of the given size.
inline Rgb8 PixelAt(const std::vector<uint8_t>& b, int width, int height, int x, int y) {
  size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  size_t at = 54 + size_t(height - 1 - y) * stride + 3 * size_t(x);
  return {b[at + 2], b[at + 1], b[at]};
}

inline double Luma(Rgb8 c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
