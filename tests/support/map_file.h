// A picture made by a test as the map file a display environment gives
// (Map): the bytes of a 24-bit BMP file, kept for the test program's life,
// since the map is shown from where its file lies.
#pragma once
#include <cstring>
#include <map>
#include <vector>

#include "base/bmp_layout.h"
#include "display/twice_map.h"
#include "ui/bitmap.h"

namespace test {

inline MapBytes MapFileOf(const ui::Bitmap& picture) {
  static std::map<const ui::Bitmap*, std::vector<uint8_t>> files;
  std::vector<uint8_t>& file = files[&picture];
  if (file.empty()) {
    ui::Bitmap flat;
    flat.Assign(picture);
    flat.Flatten();
    const int w = flat.Width(), h = flat.Height();
    const size_t stride = size_t(bmp::Stride(uint64_t(w), 24));
    bmp::Header header;
    header.width = w;
    header.height = h;
    header.sizeImage = uint32_t(stride * h);
    header.fileSize = bmp::kHeadersSize + header.sizeImage;
    file.resize(header.fileSize);
    bmp::WriteHeader(file.data(), header);
    for (int y = 0; y < h; ++y)
      std::memcpy(file.data() + bmp::RowOffset(bmp::kHeadersSize, stride, h, y), flat.ConstRow(y),
                  stride);
  }
  return MapBytes{file.data(), file.size()};
}

}  // namespace test
