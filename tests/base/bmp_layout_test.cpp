// The BMP layout every writer and reader shares, checked against bytes
// written out by hand: the map picture's headers and a small 8-bit image's.
#include "base/bmp_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The stored map picture's two headers, byte by byte.
const uint8_t kMapHeaders[54] = {
    'B',  'M',                           // type
    0x76, 0x06, 0x13, 0x01,              // file size 18,024,054
    0,    0,    0,    0,                 // reserved
    54,   0,    0,    0,                 // pixels follow the headers
    40,   0,    0,    0,                 // info header size
    0x8E, 0x13, 0,    0,                 // width 5006
    0xB0, 0x04, 0,    0,                 // height 1200, bottom row first
    1,    0,                             // planes
    24,   0,                             // bits per pixel
    0,    0,    0,    0,                 // no compression
    0x40, 0x06, 0x13, 0x01,              // image size 18,024,000
    0,    0,    0,    0,    0, 0, 0, 0,  // resolution
    0,    0,    0,    0,    0, 0, 0, 0,  // colours used, important
};

bmp::Header MapHeader() {
  bmp::Header h;
  h.fileSize = 18024054;
  h.width = 5006;
  h.height = 1200;
  h.sizeImage = 18024000;
  return h;
}

TEST(BmpLayout, WritesTheMapPicturesHeadersByteForByte) {
  std::vector<uint8_t> out(54, 0xAA);  // every byte must be written
  bmp::WriteHeader(out.data(), MapHeader());
  EXPECT_EQ(out, std::vector<uint8_t>(kMapHeaders, kMapHeaders + 54));
  EXPECT_TRUE(bmp::HasSignature(out.data()));
}

// Every field of a header, in declaration order, to compare headers whole.
std::vector<int64_t> Fields(const bmp::Header& h) {
  return {h.fileSize,      h.offBits,    h.infoSize,       h.width,     h.height,
          h.planes,        h.bitCount,   h.compression,    h.sizeImage, h.xPelsPerMeter,
          h.yPelsPerMeter, h.colorsUsed, h.colorsImportant};
}

// Every field in its own place, signed ones with their sign.
TEST(BmpLayout, ReadsBackEveryFieldWritten) {
  bmp::Header h;
  h.fileSize = 1078 + 8 * 3;
  h.offBits = 1078;
  h.width = 5;
  h.height = -3;  // top-down
  h.bitCount = 8;
  h.compression = 0x01020304;
  h.sizeImage = 0x0A0B0C0D;
  h.xPelsPerMeter = 2800;
  h.yPelsPerMeter = -1;
  h.colorsUsed = 256;
  h.colorsImportant = 16;
  h.planes = 0x0102;
  h.infoSize = 108;
  uint8_t out[54];
  bmp::WriteHeader(out, h);
  EXPECT_EQ(out[22], 0xFD);  // -3, little-endian
  EXPECT_EQ(out[25], 0xFF);
  EXPECT_EQ(out[38], 0xF0);  // 2800 = 0x0AF0
  EXPECT_EQ(out[39], 0x0A);
  EXPECT_EQ(out[30], 0x04);
  EXPECT_EQ(out[33], 0x01);
  EXPECT_EQ(Fields(bmp::ReadHeader(out)), Fields(h));
  EXPECT_EQ(bmp::Read32(kMapHeaders + bmp::offset::kWidth), 5006u);
  EXPECT_EQ(bmp::Read16(kMapHeaders + bmp::offset::kBitCount), 24u);
}

TEST(BmpLayout, RowsArePaddedToFourBytes) {
  struct Case {
    uint64_t width;
    uint32_t bits;
    uint64_t stride;
  };
  const Case cases[] = {
      {1, 24, 4},          {3, 24, 12},
      {4, 24, 12},         {5006, 24, 15020},
      {1, 8, 4},           {4, 8, 4},
      {5, 8, 8},           {0, 24, 0},
      {65500, 24, 196500}, {0xFFFFFFFFull, 24, 0x300000000ull},  // beyond 32 bits
  };
  for (const Case& c : cases)
    EXPECT_EQ(bmp::Stride(c.width, c.bits), c.stride) << c.width << " x " << c.bits << " bits";
}

TEST(BmpLayout, RowsRunBottomUp) {
  // The map picture: its top-left pixel at 18,009,034, its bottom row at 54.
  EXPECT_EQ(bmp::RowOffset(54, 15020, 1200, 0), 18009034u);
  EXPECT_EQ(bmp::RowOffset(54, 15020, 1200, 1199), 54u);
  // An 8-bit image with its colour table.
  EXPECT_EQ(bmp::RowOffset(1078, 8, 3, 0), 1078u + 16);
  EXPECT_EQ(bmp::offset::kColorTable, 54u);
}

// A small image's file, changed by each case: what the reader takes and
// what it refuses, and where it finds the pixels and colours.
TEST(BmpLayout, ReadsAnImageOrRefusesItsFile) {
  auto file = [](int w, int h, int bits, uint32_t used) {
    const uint32_t table = bits == 8 ? (used ? used : 256) * bmp::kColorEntrySize : 0;
    const uint32_t stride = uint32_t(bmp::Stride(uint64_t(w), uint32_t(bits)));
    bmp::Header header;
    header.width = w;
    header.height = h;
    header.bitCount = uint16_t(bits);
    header.colorsUsed = used;
    header.offBits = bmp::kHeadersSize + table;
    header.fileSize = header.offBits + stride * uint32_t(h);
    std::vector<uint8_t> bytes(header.fileSize);
    bmp::WriteHeader(bytes.data(), header);
    for (size_t i = bmp::kHeadersSize; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    return bytes;
  };
  struct Case {
    const char* what;
    int bits;
    uint32_t used;
    size_t at, width;  // a field changed (width 0: none), or the file cut (at only)
    uint32_t value;
    bool read;
  };
  const Case cases[] = {
      {"24 bits", 24, 0, 0, 0, 0, true},
      {"8 bits, 256 colours", 8, 0, 0, 0, 0, true},
      {"8 bits, 3 colours", 8, 3, 0, 0, 0, true},
      {"a short info header", 24, 0, bmp::offset::kInfoSize, 4, 32, false},
      {"not BM", 24, 0, bmp::offset::kType, 2, 0x4142, false},
      {"16 bits", 24, 0, bmp::offset::kBitCount, 2, 16, false},
      {"compressed", 24, 0, bmp::offset::kCompression, 4, 1, false},
      {"no width", 24, 0, bmp::offset::kWidth, 4, 0, false},
      {"top-down rows", 24, 0, bmp::offset::kHeight, 4, uint32_t(-3), false},
      {"pixels past the end", 24, 0, bmp::offset::kOffBits, 4, 60, false},
      {"a row more than there is", 24, 0, bmp::offset::kHeight, 4, 4, false},
      {"a wide frame in few bytes", 24, 0, bmp::offset::kWidth, 4, 0x7FFFFFFF, false},
      {"a colour table over the pixels", 8, 0, bmp::offset::kOffBits, 4, 54 + 1020, false},
      {"an info size that wraps in 32 bits", 8, 0, bmp::offset::kInfoSize, 4, 0xFFFFFFF8u, false},
      {"cut in the headers", 24, 0, 53, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = file(5, 3, c.bits, c.used);
    if (c.width == 2) bmp::Put16(bytes.data() + c.at, c.value);
    if (c.width == 4) bmp::Put32(bytes.data() + c.at, c.value);
    if (c.width == 0 && c.at) bytes.resize(c.at);
    const std::optional<bmp::Image> image = bmp::ReadImage(bytes.data(), bytes.size());
    ASSERT_EQ(image.has_value(), c.read);
    if (!image) continue;
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->bitCount, c.bits);
    const size_t offBits = bmp::Read32(bytes.data() + bmp::offset::kOffBits);
    EXPECT_EQ(image->pixels, bytes.data() + offBits);
    if (c.bits == 8) {
      const size_t used = c.used ? c.used : 256;
      for (size_t i = 0; i < 256; ++i) {
        const uint8_t* entry = bytes.data() + bmp::kHeadersSize + i * bmp::kColorEntrySize;
        EXPECT_EQ(image->colors[i].red, i < used ? entry[2] : 0) << "entry " << i;
        EXPECT_EQ(image->colors[i].blue, i < used ? entry[0] : 0) << "entry " << i;
      }
    }
  }
}

}  // namespace
