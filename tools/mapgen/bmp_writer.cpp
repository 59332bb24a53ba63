#include "mapgen/bmp_writer.h"

#include <cstdio>
#include <stdexcept>

namespace mapgen {

static void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}

static void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

std::vector<uint8_t> EncodeBmp24(int width, int height, const std::function<uint32_t(int, int)>& pixel) {
  const uint32_t stride = (uint32_t(width) * 3 + 3) & ~3u;
  const uint32_t image = stride * uint32_t(height);
  std::vector<uint8_t> b(54 + size_t(image), 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, 54 + image);  // bfSize
  Put32(b, 10, 54);         // bfOffBits
  Put32(b, 14, 40);         // biSize
  Put32(b, 18, uint32_t(width));
  Put32(b, 22, uint32_t(height));  // positive: bottom row first
  Put16(b, 26, 1);                 // planes
  Put16(b, 28, 24);                // bits per pixel
  Put32(b, 34, image);             // biSizeImage; compression, resolution, colours stay 0
  for (int y = 0; y < height; ++y) {
    uint8_t* row = &b[54 + size_t(height - 1 - y) * stride];
    for (int x = 0; x < width; ++x) {
      uint32_t p = pixel(x, y);
      row[3 * x] = uint8_t(p);
      row[3 * x + 1] = uint8_t(p >> 8);
      row[3 * x + 2] = uint8_t(p >> 16);
    }
  }
  return b;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot open " + path + " for writing");
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace mapgen
