// A JPEG decoded in strips on several threads: the one-piece decode's
// picture byte for byte at every scale and thread count, the one-piece
// decode for what does not cut into strips, an error for damaged or cut
// data, and the decode limits kept. Runs natively, under the sanitizers and,
// with the cross-built libjpeg and mingw's threads, under Wine.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "picture/jpeg_bmp.h"
#include "picture/jpeg_maker.h"

namespace {

DecodeOptions Scaled(int eighths) {
  DecodeOptions o;
  o.NumOfColors = TNumOfColors::TrueColor;
  o.ScaleNum = uint8_t(eighths);
  o.ScaleDenom = 8;
  return o;
}

JpegRecipe Recipe(int w, int h, int components, int sampling, int restartRows) {
  JpegRecipe r = Colour(w, h);
  r.components = components;
  r.hSampling = r.vSampling = sampling;
  r.restartRows = restartRows;
  return r;
}

struct Picture {
  uint32_t width = 0, height = 0;
  size_t stride = 0;
  std::vector<uint8_t> rows;
  bool asked = false;
};

// The rows start as a pattern no decode writes everywhere, so that a row or
// the padding of one left out shows.
jpegbmp::RowStore Into(Picture& p) {
  return [&p](uint32_t width, uint32_t height, size_t stride) {
    p.width = width;
    p.height = height;
    p.stride = stride;
    p.asked = true;
    p.rows.assign(stride * height, 0xA5);
    return p.rows.data();
  };
}

Picture OnePiece(const Bytes& jpeg, const DecodeOptions& o, const jpegbmp::DecodeLimits& l = {}) {
  Picture p;
  jpegbmp::DecodeTopDown(jpeg.data(), jpeg.size(), o, Into(p), l);
  return p;
}

Picture InStrips(const Bytes& jpeg, const DecodeOptions& o, int threads,
                 const jpegbmp::DecodeLimits& l = {}) {
  Picture p;
  jpegbmp::DecodeTopDownInStrips(jpeg.data(), jpeg.size(), o, Into(p), threads, l);
  return p;
}

void ExpectSame(const Picture& got, const Picture& want) {
  ASSERT_EQ(got.width, want.width);
  ASSERT_EQ(got.height, want.height);
  ASSERT_EQ(got.stride, want.stride);
  size_t wrong = 0, first = 0;
  for (size_t i = 0; i < want.rows.size(); ++i)
    if (got.rows[i] != want.rows[i] && wrong++ == 0) first = i;
  EXPECT_EQ(wrong, 0u) << "first at row " << first / want.stride << ", byte "
                       << first % want.stride;
}

// Heights that end in a part of a row of blocks, widths in a part of a block.
TEST(JpegStrips, DecodeAsTheWholeDoes) {
  const struct {
    const char* name;
    Bytes jpeg;
    bool cuts;
  } cases[] = {
      {"4:4:4, a restart every row of blocks", MakeJpeg(Recipe(203, 141, 3, 1, 1)), true},
      {"4:4:4, every 3 rows", MakeJpeg(Recipe(120, 197, 3, 1, 3)), true},
      {"grey, every 2 rows", MakeJpeg(Recipe(77, 90, 1, 1, 2)), true},
      {"4:4:4 without restarts", MakeJpeg(Recipe(203, 141, 3, 1, 0)), false},
      // Upsampling reaches over a strip's edge: one piece.
      {"4:2:0, a restart every 2 rows of blocks", MakeJpeg(Recipe(203, 141, 3, 2, 2)), false},
      {"progressive with restarts",
       [] {
         JpegRecipe r = Recipe(203, 141, 3, 1, 1);
         r.progressive = true;
         return MakeJpeg(r);
       }(),
       false},
      {"arithmetic coded with restarts",
       [] {
         JpegRecipe r = Recipe(203, 141, 3, 1, 1);
         r.arithmetic = true;
         return MakeJpeg(r);
       }(),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const jpegbmp::RestartIntervals r = jpegbmp::FindRestartIntervals(c.jpeg.data(), c.jpeg.size());
    EXPECT_EQ(r.Intervals.size() > 1, c.cuts);
    for (int m : {1, 3, 5, 8, 12, 16}) {
      const Picture want = OnePiece(c.jpeg, Scaled(m));
      for (int threads : {2, 3, 8}) {
        SCOPED_TRACE(testing::Message() << m << "/8 on " << threads << " threads");
        ExpectSame(InStrips(c.jpeg, Scaled(m), threads), want);
      }
    }
  }
}

// The n-th restart marker of the scan.
size_t Restart(const Bytes& jpeg, int n) {
  for (size_t i = FindMarker(jpeg, 0xDA) + 2; i + 1 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && (jpeg[i + 1] & 0xF8) == 0xD0 && n-- == 0) return i;
  throw std::runtime_error("no such restart marker");
}

Bytes Erased(const Bytes& jpeg, size_t at, size_t count) {
  Bytes out = jpeg;
  out.erase(out.begin() + long(at), out.begin() + long(at + count));
  return out;
}

Bytes Changed(const Bytes& jpeg, size_t at, uint8_t value) {
  Bytes out = jpeg;
  out[at] = value;
  return out;
}

// Damage in the markers is left to the one-piece decode; damage inside a
// strip is the strip's error. Either way an error, never a picture.
TEST(JpegStrips, RefuseDamagedAndCutData) {
  const Bytes good = MakeJpeg(Recipe(203, 141, 3, 1, 1));
  const size_t scan = FindMarker(good, 0xDA), mid = Restart(good, 8);
  const struct {
    const char* name;
    Bytes jpeg;
  } cases[] = {
      {"cut in the first rows", Truncated(good, scan + 60)},
      {"cut in the middle", Truncated(good, mid + 1)},
      {"cut before the end marker", Truncated(good, good.size() - 2)},
      {"a restart out of turn", Changed(good, mid + 1, 0xD3)},
      {"a restart lost", Erased(good, mid, 2)},
      {"a row of blocks cut short", Erased(good, mid - 20, 12)},
      {"bytes left over before a restart", InsertAt(good, mid, {0x12, 0x34, 0x56})},
      {"bytes left over before the end", InsertBeforeEoi(good, Bytes(40, 0x12))},
      {"a comment within the scan", InsertAt(good, mid, {0xFF, 0xFE, 0x00, 0x03, 0x41})},
      {"a frame taller than its data", WithFrameSize(good, 203, 141 + 16)},
      {"a scan without data", WithoutScanData(good)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(OnePiece(c.jpeg, Scaled(8)), jpegbmp::JpegError);
    for (int threads : {2, 8}) {
      try {
        InStrips(c.jpeg, Scaled(6), threads);
        ADD_FAILURE() << "decoded on " << threads << " threads";
      } catch (const jpegbmp::JpegError& e) {
        EXPECT_STRNE(e.what(), "");
      }
    }
  }
}

TEST(JpegStrips, KeepTheDecodeLimits) {
  const Bytes jpeg = MakeJpeg(Recipe(203, 141, 3, 1, 1));
  // What one decoder of this frame needs, as the limit reports it.
  uint64_t one = 0;
  try {
    jpegbmp::DecodeLimits none;
    none.MaxWorkingBytes = 1;
    OnePiece(jpeg, Scaled(8), none);
  } catch (const jpegbmp::JpegTooLarge& e) {
    one = e.Needed();
  }
  ASSERT_GT(one, 1u);
  const Picture want = OnePiece(jpeg, Scaled(8));
  // Room for one decoder, for two, for all eight: the same picture.
  for (uint64_t room : {one, 2 * one + 1, 8 * one}) {
    SCOPED_TRACE(room);
    jpegbmp::DecodeLimits l;
    l.MaxWorkingBytes = room;
    ExpectSame(InStrips(jpeg, Scaled(8), 8, l), want);
  }

  jpegbmp::DecodeLimits working, picture, scans;
  working.MaxWorkingBytes = one - 1;
  picture.MaxBmpBytes = want.rows.size() - 1;
  scans.MaxScans = 0;
  Picture p;
  EXPECT_THROW(
      jpegbmp::DecodeTopDownInStrips(jpeg.data(), jpeg.size(), Scaled(8), Into(p), 4, working),
      jpegbmp::JpegTooLarge);
  EXPECT_THROW(
      jpegbmp::DecodeTopDownInStrips(jpeg.data(), jpeg.size(), Scaled(8), Into(p), 4, picture),
      jpegbmp::JpegTooLarge);
  EXPECT_FALSE(p.asked);
  EXPECT_THROW(
      jpegbmp::DecodeTopDownInStrips(jpeg.data(), jpeg.size(), Scaled(8), Into(p), 4, scans),
      jpegbmp::JpegTooManyScans);
  EXPECT_THROW(jpegbmp::DecodeTopDownInStrips(
                   jpeg.data(), jpeg.size(), Scaled(8),
                   [](uint32_t, uint32_t, size_t) -> uint8_t* { return nullptr; }, 4),
               jpegbmp::JpegOutOfMemory);
}

}  // namespace
