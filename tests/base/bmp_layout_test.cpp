// The BMP layout every writer and reader shares, checked against bytes
// written out by hand: the map picture's headers and a small 8-bit image's.
#include "base/bmp_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The stored map picture's two headers, byte by byte.
const uint8_t kMapHeaders[54] = {
    'B', 'M',                // type
    0x76, 0x06, 0x13, 0x01,  // file size 18,024,054
    0, 0, 0, 0,              // reserved
    54, 0, 0, 0,             // pixels follow the headers
    40, 0, 0, 0,             // info header size
    0x8E, 0x13, 0, 0,        // width 5006
    0xB0, 0x04, 0, 0,        // height 1200, bottom row first
    1, 0,                    // planes
    24, 0,                   // bits per pixel
    0, 0, 0, 0,              // no compression
    0x40, 0x06, 0x13, 0x01,  // image size 18,024,000
    0, 0, 0, 0, 0, 0, 0, 0,  // resolution
    0, 0, 0, 0, 0, 0, 0, 0,  // colours used, important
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
      {1, 24, 4},     {3, 24, 12},       {4, 24, 12},         {5006, 24, 15020},
      {1, 8, 4},      {4, 8, 4},         {5, 8, 8},           {0, 24, 0},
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

}  // namespace
