/*
 * Encodes pictures in memory and compares the bytes with offsets and sizes written out by hand.
 * Fields are read through Le16 and Le32, but row positions are computed in the test itself, so a
 * wrong row order does not depend on PixelAt to be noticed. Writing to disk is tested only for its
 * failure, which must be an exception.
 */
#include "mapgen/bmp_writer.h"

#include <gtest/gtest.h>

#include "mapgen/bmp_file.h"

namespace mapgen {

namespace {

// Every pixel gets its own colour, so a misplaced byte shows.
uint32_t Colour(int x, int y) { return uint32_t(0x102030 + x * 0x010203 + y * 0x300000); }

struct Size {
  int width, height;
  // Bytes per row, rounded up to a multiple of 4: width 5 needs 15 and takes 16, width 4 needs
  // exactly 12.
  uint32_t stride;
};

class BmpLayout : public ::testing::TestWithParam<Size> {};

TEST_P(BmpLayout, HeadersRowsAndPadding) {
  const Size s = GetParam();
  std::vector<uint8_t> b = EncodeBmp24(s.width, s.height, Colour);
  const uint32_t image = s.stride * uint32_t(s.height);
  ASSERT_EQ(b.size(), 54u + image);
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le32(b, 2), 54u + image);
  EXPECT_EQ(Le32(b, 6), 0u);  // both reserved fields
  EXPECT_EQ(Le32(b, 10), 54u);
  EXPECT_EQ(Le32(b, 14), 40u);
  EXPECT_EQ(Le32(b, 18), uint32_t(s.width));
  EXPECT_EQ(Le32(b, 22), uint32_t(s.height));
  EXPECT_EQ(Le16(b, 26), 1u);
  EXPECT_EQ(Le16(b, 28), 24u);
  EXPECT_EQ(Le32(b, 30), 0u);
  EXPECT_EQ(Le32(b, 34), image);
  for (size_t at : {38, 42, 46, 50}) EXPECT_EQ(Le32(b, at), 0u) << "offset " << at;
  for (int y = 0; y < s.height; ++y) {
    // Bottom row first, blue-green-red.
    size_t row = 54 + size_t(s.height - 1 - y) * s.stride;
    for (int x = 0; x < s.width; ++x) {
      uint32_t c = Colour(x, y);
      EXPECT_EQ(b[row + 3 * x], uint8_t(c)) << x << "," << y;
      EXPECT_EQ(b[row + 3 * x + 1], uint8_t(c >> 8)) << x << "," << y;
      EXPECT_EQ(b[row + 3 * x + 2], uint8_t(c >> 16)) << x << "," << y;
    }
    // Runs zero times when the pixels fill the stride, as at width 4.
    for (size_t p = size_t(s.width) * 3; p < s.stride; ++p)
      EXPECT_EQ(b[row + p], 0) << "padding of row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, BmpLayout,
                         ::testing::Values(Size{1, 3, 4}, Size{2, 2, 8}, Size{3, 2, 12},
                                           Size{4, 1, 12}, Size{5, 2, 16}, Size{5006, 2, 15020}));

// A row is 5006 * 3 = 15018 bytes, padded to 15020; 1200 rows make 18,024,000, and the headers add
// 54.
TEST(BmpSize, FullMapPictureHasTheStoredSizes) {
  std::vector<uint8_t> b = EncodeBmp24(5006, 1200, [](int, int) { return 0u; });
  EXPECT_EQ(b.size(), 18024054u);
  EXPECT_EQ(Le32(b, 34), 18024000u);
}

TEST(BmpFile, UnwritablePathThrows) {
  EXPECT_THROW(WriteFile("/nonexistent-dir/x.bmp", {1, 2, 3}), std::runtime_error);
}

}  // namespace

}  // namespace mapgen
