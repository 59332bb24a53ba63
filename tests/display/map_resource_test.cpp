// The display window as created from the program's resources: img1 holds the
// embedded map picture, pixel for pixel, and the three pictures carry their
// stored decoding options without having decoded anything.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "base/bmp_layout.h"
#include "display/HoraluxUnit.h"
#include "support/windows_path.h"
#include "ui/application.h"

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so callers must check
// the size.
std::vector<uint8_t> ReadFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(MapResource, Img1ReceivesTheEmbeddedPictureUnchanged) {
  const std::vector<uint8_t> bmp = ReadFile(test::WindowsPath(HORALUX_TEST_MAP_BMP).c_str());
  // 54 bytes before the pixels plus 1200 rows of 15020 bytes. The check is fatal because the row
  // comparison below reads that far into the buffer.
  ASSERT_EQ(bmp.size(), 18024054u);
  TMainForm form;
  const ui::Bitmap& pic = form.img1.Picture();
  ASSERT_EQ(pic.Width(), 5006);
  ASSERT_EQ(pic.Height(), 1200);
  EXPECT_EQ(pic.BitCount(), 24);
  // 5006 pixels of 3 bytes take 15018 bytes, padded to the next multiple of four.
  EXPECT_EQ(pic.Stride(), 15020);
  // Counting rows gives one failure with the extent of the damage instead of up to 1200 messages.
  // The two padding bytes of each row are compared too.
  long rowsDiffering = 0;
  for (int y = 0; y < 1200; ++y)
    rowsDiffering +=
        std::memcmp(pic.ConstRow(y), bmp.data() + bmp::RowOffset(54, 15020, 1200, y), 15020) != 0;
  EXPECT_EQ(rowsDiffering, 0);
  EXPECT_EQ(form.img1.Width(), 5006);  // auto-size
  EXPECT_TRUE(form.img2.Picture().Empty());
  EXPECT_TRUE(form.imgrita1.Picture().Empty());
}

TEST(MapResource, PicturesCarryTheirStoredJpegOptions) {
  TMainForm form;
  for (TJPEGImage* p : {&form.img1, &form.img2, &form.imgrita1}) {
    EXPECT_EQ(p->NumOfColors(), TNumOfColors::TrueColor);
    EXPECT_EQ(p->DCTMethod(), TDCTMethod::Integ);
    EXPECT_EQ(p->Dither(), TDither::FS);
    EXPECT_TRUE(p->FastProcessing());
    EXPECT_FALSE(p->GrayScale());
    EXPECT_FALSE(p->NoSmooth());
    EXPECT_FALSE(p->OnePass());
    EXPECT_EQ(p->ProgressStep(), 10);
    EXPECT_EQ(p->Quality(), 75);
    EXPECT_FALSE(p->Progressive());
    // img1 already has its picture at this point, so empty JPEG data shows that it did not arrive
    // as a JPEG stream kept here.
    EXPECT_TRUE(p->JPEGData().empty());
    EXPECT_FALSE(p->Loading());
  }
}

}  // namespace
