// The palette a picture control paints with: an 8-bit picture's own
// colours, none for a true-colour picture on a true-colour screen, and
// never the palette of a picture it showed before.
#include "ui/picture_palette.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <vector>

#include "base/bmp_layout.h"
#include "ui/bitmap.h"

namespace {

// An 8 x 2 picture of 8 bits whose colour i is (i * step, 255 - i, 7).
std::vector<uint8_t> EightBitBmp(int step) {
  constexpr int kW = 8, kH = 2;
  const size_t table = 256 * 4, stride = size_t(bmp::Stride(kW, 8));
  std::vector<uint8_t> f(bmp::kHeadersSize + table + stride * kH);
  bmp::Header h;
  h.fileSize = uint32_t(f.size());
  h.offBits = uint32_t(bmp::kHeadersSize + table);
  h.width = kW;
  h.height = kH;
  h.bitCount = 8;
  h.colorsUsed = 256;
  bmp::WriteHeader(f.data(), h);
  for (int i = 0; i < 256; ++i) {
    uint8_t* q = &f[bmp::offset::kColorTable + size_t(i) * 4];
    q[0] = 7, q[1] = uint8_t(255 - i), q[2] = uint8_t(i * step);  // blue, green, red
  }
  for (size_t i = 0; i < stride * kH; ++i) f[h.offBits + i] = uint8_t(i);
  return f;
}

PALETTEENTRY Entry(HPALETTE palette, int i) {
  PALETTEENTRY e{};
  GetPaletteEntries(palette, UINT(i), 1, &e);
  return e;
}

TEST(PicturePalette, FollowsThePictureItPaints) {
  const std::vector<uint8_t> first = EightBitBmp(1), second = EightBitBmp(3);
  ui::PicturePalette palette;
  ui::Bitmap picture;
  EXPECT_EQ(palette.For(picture), nullptr) << "no picture";

  picture.LoadFromBmp(first.data(), first.size());
  HPALETTE p = palette.For(picture);
  ASSERT_NE(p, nullptr);
  for (int i : {0, 40, 85, 255}) {
    const PALETTEENTRY e = Entry(p, i);
    EXPECT_EQ(e.peRed, uint8_t(i));
    EXPECT_EQ(e.peGreen, uint8_t(255 - i));
    EXPECT_EQ(e.peBlue, 7);
  }
  EXPECT_EQ(palette.For(picture), p) << "worked out once";

  picture.LoadFromBmp(second.data(), second.size());  // other colours
  p = palette.For(picture);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Entry(p, 40).peRed, uint8_t(120));

  // True colour on this screen, which has as many bits or more: none.
  ASSERT_GE(ui::ScreenDepth(), 24);
  picture.SetSize(16, 16);
  EXPECT_EQ(palette.For(picture), nullptr);
  ui::ScreenDepthChanged();
  EXPECT_EQ(palette.For(picture), nullptr);
  picture.LoadFromBmp(first.data(), first.size());
  ASSERT_NE(palette.For(picture), nullptr);
  EXPECT_EQ(Entry(palette.For(picture), 40).peRed, uint8_t(40));
}

}  // namespace
