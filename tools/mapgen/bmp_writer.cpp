/*
 * Builds a 24-bit bitmap in memory by asking a callback for each pixel, and separately writes a
 * byte buffer to disk, throwing if that fails.
 */
#include "mapgen/bmp_writer.h"

#include <cstdio>
#include <stdexcept>

#include "base/bmp_layout.h"

namespace mapgen {

std::vector<uint8_t> EncodeBmp24(int width, int height,
                                 const std::function<uint32_t(int, int)>& pixel) {
  const uint32_t stride = uint32_t(bmp::Stride(uint32_t(width), 24));
  const uint32_t image = stride * uint32_t(height);
  // The zero fill supplies the padding after each row's last pixel: at width 5, 15 bytes of a
  // 16-byte row are written below.
  std::vector<uint8_t> b(bmp::kHeadersSize + size_t(image), 0);
  bmp::Header h;
  h.fileSize = bmp::kHeadersSize + image;
  h.width = width;
  h.height = height;    // positive: bottom row first
  h.sizeImage = image;  // compression, resolution, colours stay 0
  bmp::WriteHeader(b.data(), h);
  for (int y = 0; y < height; ++y) {
    uint8_t* row =
        &b[size_t(bmp::RowOffset(bmp::kHeadersSize, stride, uint32_t(height), uint32_t(y)))];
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
  // fclose stands first so that it runs even after a short write; it flushes buffered bytes, so
  // its failure counts too.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) throw std::runtime_error("cannot write " + path);
}

}  // namespace mapgen
