// The twice-size map decoded at a display's scale into the caller's rows:
// the right size, stride and orientation, blue-green-red, the pixels
// libjpeg's own scaled decoding gives; a damaged or wrong picture is refused.
#include "display/twice_map.h"

#include <gtest/gtest.h>

#include <vector>

#include "picture/jpeg_bmp.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_maker.h"

namespace {

const Bytes& TwiceMapJpeg() {
  static const Bytes jpeg = [] {
    JpegRecipe r = Colour(2 * kMapWidth, 2 * kMapHeight);
    r.hSampling = r.vSampling = 1;  // 4:4:4 and a restart every row of blocks, as the map is stored
    r.restartRows = 1;
    r.quality = 90;
    return MakeJpeg(r);
  }();
  return jpeg;
}

// The picture decoded at scale into rows top first, and the rows' stride.
struct Decoded {
  std::vector<uint8_t> bytes;
  size_t rowBytes = 0;
  const uint8_t* Row(int y) const { return bytes.data() + size_t(y) * rowBytes; }
};

Decoded Decode(const Bytes& jpeg, BandScale scale) {
  Decoded d;
  DecodeTwiceMap(jpeg.data(), jpeg.size(), scale, [&d, scale](size_t stride) {
    d.rowBytes = stride;
    d.bytes.assign(stride * MapHeightAt(scale), 0);
    return d.bytes.data();
  });
  return d;
}

// libjpeg's own scaled decode, RGB, top first, the way djpeg -scale does it.
std::vector<uint8_t> Reference(const Bytes& jpeg, int eighths) {
  jpegbmp::Decompressor d;
  jpegbmp::MemorySource source;
  jpegbmp::AttachSource(d.get(), source, jpeg.data(), jpeg.size());
  j_decompress_ptr c = d.get();
  d.Call([c] { jpeg_read_header(c, TRUE); });
  c->scale_num = unsigned(eighths);
  c->scale_denom = 8;
  d.Call([c] { jpeg_start_decompress(c); });
  std::vector<uint8_t> out(size_t(c->output_width) * 3 * c->output_height);
  for (JDIMENSION y = 0; y < c->output_height; ++y) {
    JSAMPROW row = out.data() + size_t(y) * c->output_width * 3;
    d.Call([c, &row] { jpeg_read_scanlines(c, &row, 1); });
  }
  return out;
}

TEST(TwiceMap, DecodesAtEachScaleAsLibjpegScales) {
  for (int quarters : {8, 6, 5}) {
    SCOPED_TRACE(testing::Message() << quarters << "/8");
    const BandScale scale{quarters};
    const Decoded got = Decode(TwiceMapJpeg(), scale);
    const std::vector<uint8_t> want = Reference(TwiceMapJpeg(), quarters);
    const size_t wantRow = size_t(3) * MapWidthAt(scale);
    ASSERT_EQ(got.rowBytes, (wantRow + 3) / 4 * 4);
    ASSERT_EQ(want.size(), wantRow * MapHeightAt(scale));
    size_t wrong = 0;
    for (int y = 0; y < MapHeightAt(scale); ++y) {
      const uint8_t* g = got.Row(y);
      const uint8_t* w = want.data() + size_t(y) * wantRow;
      for (int x = 0; x < MapWidthAt(scale); ++x)
        wrong +=
            g[3 * x] != w[3 * x + 2] || g[3 * x + 1] != w[3 * x + 1] || g[3 * x + 2] != w[3 * x];
    }
    EXPECT_EQ(wrong, 0u);
    // The test picture's red grows to the right, its green downwards.
    const uint8_t* top = got.Row(2);
    const uint8_t* bottom = got.Row(MapHeightAt(scale) - 3);
    EXPECT_LT(top[2], top[3 * (MapWidthAt(scale) - 3) + 2]);
    EXPECT_LT(top[1], bottom[1]);
  }
}

TEST(TwiceMap, RefusesDamagedAndWrongPictures) {
  const Bytes& good = TwiceMapJpeg();
  const struct {
    const char* name;
    Bytes jpeg;
  } cases[] = {
      {"cut short in the scan", Truncated(good, good.size() / 2)},
      {"no image data", WithoutScanData(good)},
      {"the 1:1 map's size", MakeJpeg(Colour(kMapWidth, kMapHeight))},
      {"not a JPEG", Bytes(1000, 0x42)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Decode(c.jpeg, BandScale{8}), jpegbmp::JpegError);
  }
}

}  // namespace
