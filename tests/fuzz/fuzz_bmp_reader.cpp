// Fuzz target: the BMP file reader the bitmap class loads and views the map
// with. Any bytes either are refused or give an image whose every pixel row,
// and every colour entry, lies inside the bytes given: each row is read
// through, so the sanitizers see a read past the end.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "base/bmp_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<bmp::Image> image = bmp::ReadImage(data, size);
  if (!image) return 0;
  const uint64_t stride = bmp::Stride(uint64_t(image->width), uint32_t(image->bitCount));
  const uint8_t* end = data + size;
  if (image->width <= 0 || image->height <= 0 || image->pixels < data ||
      uint64_t(end - image->pixels) < stride * uint64_t(image->height)) {
    std::fprintf(stderr, "bmp_reader: rows outside the file\n");
    std::abort();
  }
  volatile uint8_t sum = 0;
  for (int y = 0; y < image->height; ++y) {
    const uint8_t* row =
        image->pixels + bmp::RowOffset(0, stride, uint64_t(image->height), uint64_t(y));
    sum = uint8_t(sum + row[0] + row[stride - 1]);
  }
  for (const bmp::ColorEntry& c : image->colors) sum = uint8_t(sum + c.red);
  return 0;
}
