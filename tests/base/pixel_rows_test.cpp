// Widening 24-bit pixels to 32, against the pixels one at a time: every
// length around the four-pixel groups, from any byte offset, and nothing
// written past the last pixel.
#include "base/pixel_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(WidenPixels, EveryLengthAndOffsetGivesEachPixelWithAZeroByte) {
  std::vector<uint8_t> source(3 * 40 + 8);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 37 + 11);
  for (int offset = 0; offset < 4; ++offset)
    for (int n = 0; n <= 21; ++n) {
      SCOPED_TRACE("offset " + std::to_string(offset) + ", " + std::to_string(n) + " pixels");
      // Room for one pixel more, which must stay as it was.
      std::vector<uint8_t> out(size_t(n + 1) * 4, 0xAB);
      bmp::WidenPixels24To32(source.data() + offset, out.data(), n);
      long wrong = 0;
      for (int x = 0; x < n; ++x) {
        const uint8_t* p = source.data() + offset + 3 * x;
        const uint8_t* q = out.data() + 4 * x;
        wrong += q[0] != p[0] || q[1] != p[1] || q[2] != p[2] || q[3] != 0;
      }
      EXPECT_EQ(wrong, 0);
      for (size_t i = size_t(n) * 4; i < out.size(); ++i) EXPECT_EQ(out[i], 0xAB) << "byte " << i;
    }
}

}  // namespace
