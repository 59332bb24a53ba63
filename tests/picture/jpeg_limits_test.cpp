// The decoder's bounds: small JPEGs that declare huge frames are refused
// before anything of that size is allocated, and the bounds are where they
// say they are. Runs natively, under the sanitizers and under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>

#include "picture/jpeg_bmp.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_maker.h"
#include "picture/memory_cap.h"

using jpegbmp::BmpBytes;
using jpegbmp::DecodeLimits;
using jpegbmp::DecodeToBmp;
using jpegbmp::JpegTooLarge;
using jpegbmp::JpegTooManyScans;

namespace {

constexpr size_t kMiB = size_t(1) << 20;

DecodeOptions Colours(TNumOfColors n) {
  DecodeOptions o;
  o.NumOfColors = n;
  return o;
}

JpegRecipe Recipe(int components, int sampling, bool progressive, bool arithmetic) {
  JpegRecipe s = Colour(48, 32);
  s.components = components;
  s.hSampling = s.vSampling = sampling;
  s.progressive = progressive;
  s.arithmetic = arithmetic;
  return s;
}

// ---------------------------------------------------------------- huge frames

struct HugeFrame {
  const char* name;
  JpegRecipe recipe;
  int width, height;
  DecodeOptions options;
  const char* refusal;  // start of the message
};

std::ostream& operator<<(std::ostream& os, const HugeFrame& c) { return os << c.name; }

constexpr const char* kOutput = "Image too large for BMP output: ";
constexpr const char* kWorking = "Image too large to decode: ";

class HugeFrameRefused : public ::testing::TestWithParam<HugeFrame> {};

// With 64 MiB to grow into: a decoder that allocated the output, the
// quantiser's image or the coefficients before refusing would run out
// first, and say so instead.
TEST_P(HugeFrameRefused, BeforeAllocatingIt) {
  const HugeFrame& c = GetParam();
  const Bytes jpeg = WithFrameSize(MakeJpeg(c.recipe), c.width, c.height);
  const std::string frame = std::to_string(c.width) + " x " + std::to_string(c.height) + " pixels";
  long long ms = -1;
  const CappedRun run = RunWithAddressSpaceCap(64 * kMiB, [&] {
    const auto start = std::chrono::steady_clock::now();
    std::string outcome = "(decoded)";
    try {
      DecodeToBmp(jpeg.data(), jpeg.size(), c.options);
    } catch (const JpegTooLarge& e) {
      outcome = e.what();
      if (e.Needed() <= e.Limit()) outcome += " [needed not above limit]";
    } catch (const jpegbmp::JpegError& e) {
      outcome = std::string("not a refusal: ") + e.what();
    }
    ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               start)
             .count();
    return outcome + " | " + std::to_string(ms) + " ms";
  });
  ASSERT_TRUE(run.completed) << run.result;
  EXPECT_EQ(run.result.rfind(c.refusal + frame, 0), 0u) << run.result;
  EXPECT_EQ(run.result.find("[needed"), std::string::npos) << run.result;
  const std::string peak = run.peakRssGrowth < 0
                               ? "not measured here"
                               : std::to_string(run.peakRssGrowth / 1024) + " KiB";
  std::printf("%zu-byte JPEG of %s: %s; peak RSS growth %s\n", jpeg.size(), frame.c_str(),
              run.result.c_str(), peak.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Frames, HugeFrameRefused,
    ::testing::Values(
        // The largest frame libjpeg reads: 12 GiB of true colour, 4 GiB of
        // 8-bit output.
        HugeFrame{"huffman_true_colour_largest", Recipe(3, 2, false, false), 65500, 65500,
                  Colours(TNumOfColors::TrueColor), kOutput},
        HugeFrame{"huffman_256_largest", Recipe(3, 2, false, false), 65500, 65500, {}, kOutput},
        // 490 MiB of 8-bit output would pass, but two-pass quantisation
        // keeps 1.5 GB of true colour beside it.
        HugeFrame{"huffman_256", Recipe(3, 2, false, false), 8192, 62744, {}, kWorking},
        HugeFrame{"huffman_16", Recipe(3, 2, false, false), 8192, 62744, Colours(TNumOfColors::_16),
                  kWorking},
        HugeFrame{"arithmetic_256", Recipe(3, 2, false, true), 8192, 62744, {}, kWorking},
        HugeFrame{"arithmetic_true_colour", Recipe(3, 2, false, true), 8192, 62744,
                  Colours(TNumOfColors::TrueColor), kOutput},
        // The output would pass; the coefficients of every block would not:
        // 864 MB for 4:4:4 colour, 800 MB for grey.
        HugeFrame{"arithmetic_progressive_true_colour", Recipe(3, 1, true, true), 12000, 12000,
                  Colours(TNumOfColors::TrueColor), kWorking},
        HugeFrame{"huffman_progressive_grey", Recipe(1, 1, true, false), 20000, 20000,
                  Colours(TNumOfColors::TrueColor), kWorking},
        HugeFrame{
            "arithmetic_progressive_256", Recipe(3, 2, true, true), 8192, 62744, {}, kWorking}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- where the bounds are

std::string Refusal(const Bytes& jpeg, const DecodeOptions& o, const DecodeLimits& limits,
                    uint64_t* needed = nullptr) {
  try {
    DecodeToBmp(jpeg.data(), jpeg.size(), o, {}, limits);
  } catch (const JpegTooLarge& e) {
    if (needed) *needed = e.Needed();
    return e.what();
  }
  return "(decoded)";
}

TEST(OutputBound, TheWholeFileUpToTheLimitPasses) {
  const Bytes jpeg = MakeJpeg(Colour(40, 24));
  const DecodeOptions o = Colours(TNumOfColors::TrueColor);
  const BmpBytes unbounded = DecodeToBmp(jpeg.data(), jpeg.size(), o);
  const uint64_t fileSize = 54 + 120 * 24;  // stride 120
  ASSERT_EQ(unbounded.size(), fileSize);
  DecodeLimits limits;
  limits.MaxBmpBytes = fileSize;
  EXPECT_EQ(DecodeToBmp(jpeg.data(), jpeg.size(), o, {}, limits), unbounded);
  limits.MaxBmpBytes = fileSize - 1;
  EXPECT_EQ(Refusal(jpeg, o, limits),
            "Image too large for BMP output: 40 x 24 pixels make 2934 bytes, at most 2933 bytes "
            "allowed");
}

// What a frame needs, read from the refusal under a limit of one byte.
uint64_t Needed(const Bytes& jpeg, const DecodeOptions& o) {
  DecodeLimits limits;
  limits.MaxWorkingBytes = 1;
  uint64_t needed = 0;
  const std::string text = Refusal(jpeg, o, limits, &needed);
  EXPECT_EQ(text.rfind(kWorking, 0), 0u) << text;
  return needed;
}

struct WholeImageCase {
  const char* name;
  JpegRecipe recipe;
  DecodeOptions options;
  uint64_t wholeImageBytes;
};

std::ostream& operator<<(std::ostream& os, const WholeImageCase& c) { return os << c.name; }

class WorkingBound : public ::testing::TestWithParam<WholeImageCase> {};

// Against a single-scan true-colour decode of the same width, which has no
// whole-image buffer, only the buffers that grow with the height differ.
// 48 x 32 pixels: 6 x 4 blocks of luma; 4:2:0 chroma 3 x 2 blocks each.
TEST_P(WorkingBound, CountsTheWholeImageBuffers) {
  const WholeImageCase& c = GetParam();
  const uint64_t base =
      Needed(MakeJpeg(Recipe(3, 2, false, false)), Colours(TNumOfColors::TrueColor));
  const Bytes jpeg = MakeJpeg(c.recipe);
  const uint64_t needed = Needed(jpeg, c.options);
  EXPECT_EQ(needed - base, c.wholeImageBytes);

  // At the limit the library agrees: no backing store asked for.
  const BmpBytes unbounded = DecodeToBmp(jpeg.data(), jpeg.size(), c.options);
  DecodeLimits limits;
  limits.MaxWorkingBytes = needed;
  EXPECT_EQ(DecodeToBmp(jpeg.data(), jpeg.size(), c.options, {}, limits), unbounded);
  limits.MaxWorkingBytes = needed - 1;
  const std::string refusal = Refusal(jpeg, c.options, limits);
  EXPECT_EQ(refusal.rfind("Image too large to decode: 48 x 32 pixels need ", 0), 0u) << refusal;
}

DecodeOptions Grey() {
  DecodeOptions o;
  o.GrayScale = true;
  return o;
}

DecodeOptions OnePass() {
  DecodeOptions o;
  o.OnePass = true;
  return o;
}

DecodeOptions Fast() {
  DecodeOptions o;
  o.FastProcessing = true;
  return o;
}

constexpr uint64_t kBlock = 64 * 2;  // coefficients of one block
constexpr uint64_t kQuantiserImage = 48 * 3 * 32;

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkingBound,
    ::testing::Values(
        WholeImageCase{"baseline_256_two_pass", Recipe(3, 2, false, false), {}, kQuantiserImage},
        WholeImageCase{"baseline_16_two_pass", Recipe(3, 2, false, false),
                       Colours(TNumOfColors::_16), kQuantiserImage},
        WholeImageCase{"baseline_one_pass", Recipe(3, 2, false, false), OnePass(), 0},
        WholeImageCase{"baseline_fast", Recipe(3, 2, false, false), Fast(), 0},
        // Greyscale output is quantised in one pass.
        WholeImageCase{"baseline_grey_256", Recipe(3, 2, false, false), Grey(), 0},
        WholeImageCase{"progressive_true_colour", Recipe(3, 2, true, false),
                       Colours(TNumOfColors::TrueColor), (24 + 6 + 6) * kBlock},
        WholeImageCase{"progressive_256",
                       Recipe(3, 2, true, false),
                       {},
                       (24 + 6 + 6) * kBlock + kQuantiserImage},
        WholeImageCase{"arithmetic_progressive_444", Recipe(3, 1, true, true),
                       Colours(TNumOfColors::TrueColor), 3 * 24 * kBlock},
        WholeImageCase{"arithmetic_baseline_true_colour", Recipe(3, 2, false, true),
                       Colours(TNumOfColors::TrueColor), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- scans

// Every scan goes over the whole frame however few bytes it has, so the
// count of scans is bounded as the scans are read.
JpegRecipe GreyScans(int scans) {
  JpegRecipe s = Recipe(1, 1, true, false);
  s.scans = scans;
  return s;
}

// Sequential colour, one scan per component, the last one repeated: the
// library decodes the same scan again each time.
Bytes ColourScans(int scans) {
  JpegRecipe s = Recipe(3, 1, false, false);
  s.scans = 3;
  return WithLastScanRepeated(MakeJpeg(s), scans - 3);
}

// The outcome of a decode into a BMP image, or into a top-down picture; the
// refusal is to name `limit` scans (by default the count's limit).
std::string ScanRefusal(const Bytes& jpeg, const DecodeLimits& limits, bool topDown = false,
                        int limit = -1) {
  if (limit < 0) limit = limits.MaxScans;
  try {
    if (topDown)
      jpegbmp::DecodeTopDown(jpeg.data(), jpeg.size(), Colours(TNumOfColors::TrueColor), limits);
    else
      DecodeToBmp(jpeg.data(), jpeg.size(), {}, {}, limits);
  } catch (const JpegTooManyScans& e) {
    return std::string(e.what()) + (e.Limit() == limit ? "" : " [wrong limit]");
  } catch (const jpegbmp::JpegError& e) {
    return std::string("not a scan refusal: ") + e.what();
  }
  return "(decoded)";
}

TEST(ScanBound, TheDefaultCountPassesAndOneMoreIsRefused) {
  const DecodeLimits limits;
  const int most = limits.MaxScans;
  for (const bool topDown : {false, true}) {
    EXPECT_EQ(ScanRefusal(MakeJpeg(GreyScans(most)), limits, topDown), "(decoded)");
    EXPECT_EQ(ScanRefusal(MakeJpeg(GreyScans(most + 1)), limits, topDown),
              "Image has too many scans to decode: 48 x 32 pixels in more than " +
                  std::to_string(most) + " scans, at most " + std::to_string(most) + " allowed")
        << (topDown ? "top-down" : "BMP");
  }
}

TEST(ScanBound, RepeatedSequentialScansAreCountedToo) {
  DecodeLimits limits;
  limits.MaxScans = 10;
  const Bytes once = ColourScans(3), tenTimes = ColourScans(10);
  // The same coefficients decoded again: the same picture.
  EXPECT_EQ(DecodeToBmp(tenTimes.data(), tenTimes.size(), {}, {}, limits),
            DecodeToBmp(once.data(), once.size(), {}));
  EXPECT_EQ(ScanRefusal(ColourScans(11), limits),
            "Image has too many scans to decode: 48 x 32 pixels in more than 10 scans, at most 10 "
            "allowed");
}

// The scan past the count is refused as soon as its header is read: cut
// off right after that header, the file is refused for its scans, not for
// ending early, which decoding the scan would find.
TEST(ScanBound, RefusesBeforeDecodingTheScanPastIt) {
  const Bytes full = MakeJpeg(GreyScans(6));
  size_t lastScan = 0;
  for (size_t i = 2; i + 3 < full.size(); ++i)
    if (full[i] == 0xFF && full[i + 1] == 0xDA) lastScan = i;
  const Bytes cut =
      Truncated(full, lastScan + 2 + size_t(full[lastScan + 2] << 8 | full[lastScan + 3]));
  DecodeLimits limits;
  limits.MaxScans = 6;
  EXPECT_EQ(ScanRefusal(cut, limits), "not a scan refusal: Premature end of JPEG file");
  limits.MaxScans = 5;
  EXPECT_EQ(ScanRefusal(cut, limits),
            "Image has too many scans to decode: 48 x 32 pixels in more than 5 scans, at most 5 "
            "allowed");
}

// ---------------------------------------------------------------- the scans' work

// Every scan goes over the whole frame, so the scans are bounded by their
// work too: scans times the frame's blocks, at most MaxScanWork scans over
// the largest frame whose coefficients (128 bytes a block) the working
// memory holds. Flat pictures (every AC coefficient zero) make scans of a
// few bytes however large the frame, as a crafted file would.
Bytes ManyScans(int width, int height, int components, bool progressive, bool arithmetic,
                int scans) {
  JpegRecipe s = Recipe(components, 1, progressive, arithmetic);
  s.width = width;
  s.height = height;
  s.flat = 128;
  if (progressive) {
    s.scans = scans;  // grey: the scans' script goes with the count
    return MakeJpeg(s);
  }
  // Sequential, one scan per component, the last one repeated.
  s.scans = components;
  return WithLastScanRepeated(MakeJpeg(s), scans - components);
}

struct ScanWorkCase {
  const char* name;
  int width, height, components;
  bool progressive, arithmetic;
  int allowed;  // scans the frame may have
};

std::ostream& operator<<(std::ostream& os, const ScanWorkCase& c) { return os << c.name; }

class ScanWork : public ::testing::TestWithParam<ScanWorkCase> {};

// 2 MiB of working memory hold the coefficients of 16384 blocks; one scan
// over that many is all the work allowed here.
DecodeLimits OneFullScanOf2MiB() {
  DecodeLimits limits;
  limits.MaxWorkingBytes = 2 * kMiB;
  limits.MaxScanWork = 1;
  return limits;
}

TEST_P(ScanWork, TheFrameSizeBoundsTheScans) {
  const ScanWorkCase& c = GetParam();
  const DecodeLimits limits = OneFullScanOf2MiB();
  const std::string refusal = "Image has too many scans to decode: " + std::to_string(c.width) +
                              " x " + std::to_string(c.height) + " pixels in more than " +
                              std::to_string(c.allowed) + " scans, at most " +
                              std::to_string(c.allowed) + " allowed";
  const Bytes most =
      ManyScans(c.width, c.height, c.components, c.progressive, c.arithmetic, c.allowed);
  const Bytes past =
      ManyScans(c.width, c.height, c.components, c.progressive, c.arithmetic, c.allowed + 1);
  for (const bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down" : "BMP");
    EXPECT_EQ(ScanRefusal(most, limits, topDown, c.allowed), "(decoded)");
    EXPECT_EQ(ScanRefusal(past, limits, topDown, c.allowed), refusal);
  }
  // Without the work bound the same file decodes: it is refused for its work alone.
  DecodeLimits countOnly = limits;
  countOnly.MaxScanWork = 1000;
  EXPECT_EQ(ScanRefusal(past, countOnly), "(decoded)");
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ScanWork,
    ::testing::Values(
        // 4096 blocks: four scans.
        ScanWorkCase{"grey_progressive_huffman", 512, 512, 1, true, false, 4},
        ScanWorkCase{"grey_progressive_arithmetic", 512, 512, 1, true, true, 4},
        // 4:4:4 colour, 3 x 1024 blocks: five scans.
        ScanWorkCase{"colour_sequential_huffman", 256, 256, 3, false, false, 5},
        ScanWorkCase{"colour_sequential_arithmetic", 256, 256, 3, false, true, 5},
        // A small frame may have as many as the count allows.
        ScanWorkCase{"small_grey_progressive", 64, 64, 1, true, true, 256}),
    [](const auto& info) { return std::string(info.param.name); });

// The encoder's own progression (10 scans of colour, 6 of grey) at the
// largest frame the working memory holds, with the default work bound:
// decoded, and as without the bound.
TEST(ScanWorkBound, APhotoOfTheLargestFrameDecodes) {
  for (const int components : {3, 1}) {
    SCOPED_TRACE(components == 3 ? "colour 4:2:0" : "grey");
    JpegRecipe s = Recipe(components, 2, true, false);
    s.width = 1200;
    s.height = 900;
    const Bytes photo = MakeJpeg(s);
    DecodeLimits limits;
    limits.MaxWorkingBytes = 1;
    uint64_t needed = 0;
    Refusal(photo, {}, limits, &needed);
    ASSERT_GT(needed, 1u);
    limits.MaxWorkingBytes = needed;  // the frame is the largest for it
    DecodeLimits unbounded = limits;
    unbounded.MaxScanWork = 1000;
    EXPECT_EQ(DecodeToBmp(photo.data(), photo.size(), {}, {}, limits),
              DecodeToBmp(photo.data(), photo.size(), {}, {}, unbounded));
  }
}

// Side by side: a many-scan file of the largest frame of 8 MiB of working
// memory costs less than decoding a photo of that frame (before the work
// bound it cost 150 scans' worth, several times the photo).
TEST(ScanWorkBound, ManyScansOfTheLargestFrameCostLessThanAPhoto) {
  DecodeLimits limits;
  limits.MaxWorkingBytes = 8 * kMiB;
  JpegRecipe s = Recipe(3, 2, true, false);
  s.width = 1504;
  s.height = 1504;  // 53016 blocks of coefficients and the row buffers: near the bound
  const Bytes photo = MakeJpeg(s);
  // 12 scans over 65536 blocks: 15 scans of 50625 blocks of grey, 16 of
  // 49152 of 4:4:4 colour.
  const struct {
    Bytes jpeg;
    int allowed;
  } crafted[] = {{ManyScans(1800, 1800, 1, true, true, 150), 15},
                 {ManyScans(1800, 1800, 1, true, false, 150), 15},
                 {ManyScans(1024, 1024, 3, false, true, 150), 16}};
  // True colour: no quantiser's copy of the whole picture beside the
  // coefficients. The best of three rounds of each.
  const DecodeOptions trueColour = Colours(TNumOfColors::TrueColor);
  auto decode = [&](const Bytes& jpeg, double& best) {
    std::string outcome = "(decoded)";
    for (int round = 0; round < 3; ++round) {
      const auto start = std::chrono::steady_clock::now();
      try {
        DecodeToBmp(jpeg.data(), jpeg.size(), trueColour, {}, limits);
      } catch (const jpegbmp::JpegError& e) {
        outcome = e.what();
      }
      best = std::min(
          best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return outcome;
  };
  for (const auto& [jpeg, allowed] : crafted) {
    double photoTime = 1e9, craftedTime = 1e9;
    ASSERT_EQ(decode(photo, photoTime), "(decoded)");
    const std::string outcome = decode(jpeg, craftedTime);
    std::printf("%zu-byte file of 150 scans: %.1f ms, the photo %.1f ms; %s\n", jpeg.size(),
                1000 * craftedTime, 1000 * photoTime, outcome.c_str());
    EXPECT_NE(outcome.find("in more than " + std::to_string(allowed) + " scans"), std::string::npos)
        << outcome;
    EXPECT_LT(craftedTime, photoTime);
  }
}

// The library's own bound, without the check in front of it: a whole-image
// buffer beyond it is an error before the buffer is allocated (there is no
// backing store to swap to). The image is taller than the rows the library
// must hold at least, which it takes whatever the bound.
TEST(LibraryBound, RefusesAVirtualArrayBeyondIt) {
  JpegRecipe s = Recipe(3, 2, true, false);
  s.height = 512;
  const Bytes jpeg = MakeJpeg(s);
  for (const bool bounded : {false, true}) {
    jpegbmp::Decompressor d;
    j_decompress_ptr cinfo = d.get();
    jpegbmp::MemorySource source;
    jpegbmp::AttachSource(cinfo, source, jpeg.data(), jpeg.size());
    d.Call([cinfo] { jpeg_read_header(cinfo, TRUE); });
    if (bounded) d.LimitMemory(1);
    std::string outcome = "started";
    try {
      d.Call([cinfo] { jpeg_start_decompress(cinfo); });
    } catch (const jpegbmp::JpegError& e) {
      outcome = e.what();
    }
    EXPECT_EQ(outcome, bounded ? "Backing store not supported" : "started");
  }
}

}  // namespace
