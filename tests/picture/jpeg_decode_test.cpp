// The decoder on its own: error policy, data source, comment skipping, the
// BMP layout, progress and the top-down picture. Runs natively, under the sanitizers and, with the
// cross-built libjpeg, under Wine.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "picture/bmp_view.h"
#include "picture/jpeg_bmp.h"
#include "picture/jpeg_decoder.h"
#include "picture/jpeg_maker.h"

using jpegbmp::BmpBytes;
using jpegbmp::DecodeToBmp;
using jpegbmp::JpegError;

namespace {

BmpBytes Decode(const Bytes& jpeg, const DecodeOptions& o = {},
                const jpegbmp::DecodeProgress& p = {}) {
  return DecodeToBmp(jpeg.data(), jpeg.size(), o, p);
}

// Turns the outcome into text so that one comparison covers both cases: an unexpected success
// yields "(decoded)", which matches no expected message. Exceptions other than JpegError are not
// caught and fail the test.
std::string DecodeError(const Bytes& jpeg, const DecodeOptions& o = {}) {
  try {
    Decode(jpeg, o);
  } catch (const JpegError& e) {
    return e.what();
  }
  return "(decoded)";
}

// Turns quantisation off. Colour input then gives 24-bit rows, while grey input still gives 8-bit
// rows with a colour table.
DecodeOptions TrueColor() {
  DecodeOptions o;
  o.NumOfColors = TNumOfColors::TrueColor;
  return o;
}

// Works on a copy, so it can be stacked on another helper, as in Gray(TrueColor()).
DecodeOptions Gray(DecodeOptions o) {
  o.GrayScale = true;
  return o;
}

JpegRecipe Grey(int w, int h) {
  JpegRecipe s = Colour(w, h);
  s.components = 1;
  // A single component has no chroma to subsample, so both factors go back to 1.
  s.hSampling = s.vSampling = 1;
  return s;
}

JpegRecipe Cmyk() {
  JpegRecipe s = Colour(20, 12);
  s.components = 4;
  s.hSampling = s.vSampling = 1;
  return s;
}

// ---------------------------------------------------------------- refusals

struct BadInput {
  // Becomes part of the gtest name, so it must be unique in the table and use only letters, digits
  // and underscores.
  const char* name;
  Bytes jpeg;
  DecodeOptions options;
  std::string message;
};

// gtest prints the parameter through this; without it a failure would show the struct as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const BadInput& b) { return os << b.name; }

std::vector<BadInput> BadInputs() {
  const Bytes good = MakeJpeg(Colour(40, 24));
  const Bytes cmyk = MakeJpeg(Cmyk());
  return {
      {"empty", {}, {}, "Empty input file"},
      {"not_jpeg", {'h', 'e', 'l', 'l', 'o'}, {}, "Not a JPEG file: starts with 0x68 0x65"},
      {"soi_only", {0xFF, 0xD8}, {}, "Premature end of JPEG file"},
      {"truncated", Truncated(good, good.size() / 2), TrueColor(), "Premature end of JPEG file"},
      {"truncated_quantised", Truncated(good, good.size() - 40), {}, "Premature end of JPEG file"},
      // The skipper runs off the end of the data.
      {"comment_past_end",
       InsertAfterSoi(good, {0xFF, 0xFE, 0xFF, 0xF0, 'x'}),
       {},
       "Premature end of JPEG file"},
      {"comment_cut_in_length", {0xFF, 0xD8, 0xFF, 0xFE, 0x00}, {}, "Premature end of JPEG file"},
      {"tables_only", MakeTablesOnly(), {}, "JPEG datastream contains no image"},
      // Warnings are fatal, unlike in djpeg.
      // Between header segments, where no read-ahead of the entropy decoder
      // blurs the count: after the JFIF segment, before the tables.
      {"bytes_before_marker",
       InsertAt(good, FindMarker(good, 0xDB), {1, 2, 3}),
       {},
       "Corrupt JPEG data: 3 extraneous bytes before marker 0xdb"},
      {"cmyk", cmyk, {}, "BMP output must be grayscale or RGB"},
      {"cmyk_truecolor", cmyk, TrueColor(), "BMP output must be grayscale or RGB"},
      {"cmyk_grayscale", cmyk, Gray(TrueColor()), "Unsupported color conversion request"},
      // Beyond the output bound (more in jpeg_limits_test).
      {"huge_frame", WithFrameSize(good, 65500, 65500), TrueColor(),
       "Image too large for BMP output: 65500 x 65500 pixels make 12275 MiB, at most 512 MiB "
       "allowed"},
      {"huge_frame_8bit",
       WithFrameSize(good, 65500, 65500),
       {},
       "Image too large for BMP output: 65500 x 65500 pixels make 4092 MiB, at most 512 MiB "
       "allowed"},
      {"wide_frame",
       WithFrameSize(good, 65535, 8),
       {},
       "Maximum supported image dimension is 65500 pixels"},
      {"zero_height", WithFrameSize(good, 40, 0), {}, "Empty JPEG image (DNL not supported)"},
      // Big but within the bounds (400 MB of output): fails on the missing
      // data at once, not on memory.
      {"big_frame_little_data", WithFrameSize(good, 20000, 20000), Gray(TrueColor()),
       "Corrupt JPEG data: premature end of data segment"},
  };
}

class DecodeRefuses : public ::testing::TestWithParam<BadInput> {};

// Compares the whole message, so a refusal for a different reason than the row intends also fails.
TEST_P(DecodeRefuses, WithTheLibrarysText) {
  EXPECT_EQ(DecodeError(GetParam().jpeg, GetParam().options), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DecodeRefuses, ::testing::ValuesIn(BadInputs()),
                         [](const auto& info) { return std::string(info.param.name); });

// Errors raised inside the library come back as exceptions with the
// formatted text; its out-of-memory error as a kind of its own.
TEST(ErrorPolicy, LibraryErrorsBecomeExceptions) {
  {
    // The inner block destroys this decompressor before the second half starts, so each error is
    // raised on a fresh one.
    jpegbmp::Decompressor d;
    j_decompress_ptr cinfo = d.get();
    try {
      // ERREXIT1 stores the code and its argument, then calls the error_exit hook, which must not
      // return to the library. Call has to deliver that as a C++ exception, with 12 filled into
      // the message.
      d.Call([cinfo] { ERREXIT1(cinfo, JERR_BAD_PRECISION, 12); });
      // Reached only if Call returns normally; FAIL also leaves the test function.
      FAIL() << "no exception";
    } catch (const JpegError& e) {
      EXPECT_STREQ(e.what(), "Unsupported JPEG data precision 12");
    }
  }
  jpegbmp::Decompressor d;
  j_decompress_ptr cinfo = d.get();
  try {
    // The same macro with the out-of-memory code must arrive as JpegOutOfMemory; an exception this
    // handler does not match would escape and fail the test.
    d.Call([cinfo] { ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 3); });
    FAIL() << "no exception";
  } catch (const jpegbmp::JpegOutOfMemory& e) {
    EXPECT_STREQ(e.what(), "Insufficient memory (case 3)");
  }
}

TEST(ErrorPolicy, TheFirstWarningIsFatalButTracesAreNot) {
  jpegbmp::Decompressor d;
  j_decompress_ptr cinfo = d.get();
  // Traces and warnings both go through libjpeg's emit_message hook and differ in the level: 1
  // here, -1 for WARNMS. Only the negative level may throw.
  EXPECT_NO_THROW(d.Call([cinfo] { TRACEMS(cinfo, 1, JTRC_EOI); }));
  try {
    // The same warning text is what the truncated inputs above expect, since a source that runs
    // dry reports it as a warning and not as an error.
    d.Call([cinfo] { WARNMS(cinfo, JWRN_JPEG_EOF); });
    FAIL() << "warning ignored";
  } catch (const JpegError& e) {
    EXPECT_STREQ(e.what(), "Premature end of JPEG file");
  }
}

// ---------------------------------------------------------------- comments

struct CommentCase {
  const char* name;
  Bytes segments;  // inserted after SOI
};

class CommentsSkipped : public ::testing::TestWithParam<CommentCase> {};

// Compares complete BMP files, so a comment that shifted the read position by even one byte would
// show up as an error or as different output.
TEST_P(CommentsSkipped, DecodeAsWithout) {
  const Bytes plain = MakeJpeg(Colour(33, 17));
  const BmpBytes expected = Decode(plain);
  EXPECT_EQ(Decode(InsertAfterSoi(plain, GetParam().segments)), expected);
}

// Builds a whole COM segment: the marker FF FE, then a big-endian length that counts its own two
// bytes. An empty text gives 00 02; 5000 characters give 5002, stored as 13 8A. The text may be at
// most 65533 bytes, or the length no longer fits.
Bytes Comment(const std::string& text) {
  const std::string segment = std::string("\xFF\xFE") + char((text.size() + 2) >> 8) +
                              char((text.size() + 2) & 0xFF) + text;
  return Bytes(segment.begin(), segment.end());
}

Bytes Join(std::vector<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

INSTANTIATE_TEST_SUITE_P(Segments, CommentsSkipped,
                         ::testing::Values(CommentCase{"short", Comment("made by hand")},
                                           CommentCase{"empty", Comment("")},
                                           // A length below 2 skips nothing after the length bytes.
                                           CommentCase{"length_one", {0xFF, 0xFE, 0x00, 0x01}},
                                           CommentCase{"long", Comment(std::string(5000, '\xFF'))},
                                           CommentCase{"several",
                                                       Join({Comment("a"), Comment("bc"),
                                                             Comment(std::string(300, 'd'))})}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST can share this suite name because the parameterised suite is registered as
// Segments/CommentsSkipped.
TEST(CommentsSkipped, WrittenByTheEncoder) {
  JpegRecipe s = Colour(33, 17);
  const BmpBytes expected = Decode(MakeJpeg(s));
  // Set only after the expected image was made, so the two files differ in nothing but their
  // comments.
  s.comments = {"first", std::string(2000, 'x')};
  EXPECT_EQ(Decode(MakeJpeg(s)), expected);
}

// A source that hands out one byte per refill and then suspends.
struct Drip {
  // Must stay the first member: cinfo->src points at it, and DripFill casts that pointer back to
  // the whole Drip.
  jpeg_source_mgr pub;
  const uint8_t* data;
  size_t size;
  // Index of the next byte to hand out; everything before it has already been offered to the
  // reader.
  size_t pos;
};

// Offers exactly one byte per call by pointing into data, without copying. At the end it returns
// FALSE, libjpeg's sign for suspension, and leaves the buffer fields alone.
boolean DripFill(j_decompress_ptr cinfo) {
  auto* d = reinterpret_cast<Drip*>(cinfo->src);
  if (d->pos == d->size) return FALSE;
  d->pub.next_input_byte = d->data + d->pos++;
  d->pub.bytes_in_buffer = 1;
  return TRUE;
}

// The skipper through a source with a one-byte buffer; returns the error
// text, or the number of bytes it left unread.
std::string SkipThroughDrip(const Bytes& segment) {
  jpegbmp::Decompressor d;
  // Zeroing leaves bytes_in_buffer at 0, so the very first read has to refill. The other callbacks
  // stay null, so the skipper can work through fill_input_buffer alone.
  Drip drip{};
  drip.pub.fill_input_buffer = DripFill;
  drip.data = segment.data();
  drip.size = segment.size();
  d.get()->src = &drip.pub;
  try {
    d.Call([&d] { jpegbmp::SkipCommentMarker(d.get()); });
  } catch (const JpegError& e) {
    return e.what();
  }
  // Unread bytes are those never handed out plus the one that may still sit in the buffer.
  return std::to_string(drip.size - drip.pos + drip.pub.bytes_in_buffer) + " left";
}

TEST(SkipCommentMarker, RefillsByteByByteAndStopsAtTheSegmentEnd) {
  // The data starts at the length field, after the marker. Length 6 covers its own two bytes and
  // four letters, so 6 of 8 bytes are consumed and FF D9 remains. Length 2 has no payload, so the
  // 0xFF after it must stay unread.
  EXPECT_EQ(SkipThroughDrip({0x00, 0x06, 'a', 'b', 'c', 'd', 0xFF, 0xD9}), "2 left");
  EXPECT_EQ(SkipThroughDrip({0x00, 0x02, 0xFF}), "1 left");
}

TEST(SkipCommentMarker, ARefillThatCannotDeliverIsAnError) {
  // Length 9 asks for seven payload bytes and only two exist; the second input ends inside the
  // length field itself. Both must throw, since the skipper may not hand the suspension on to its
  // caller.
  EXPECT_EQ(SkipThroughDrip({0x00, 0x09, 'a', 'b'}), "Suspension not allowed here");
  EXPECT_EQ(SkipThroughDrip({0x00}), "Suspension not allowed here");
}

// ---------------------------------------------------------------- layout

struct LayoutCase {
  const char* name;
  JpegRecipe recipe;
  DecodeOptions options;
  int bitCount;
  // Bytes per stored row, including the padding up to a multiple of four.
  size_t stride;
  // 256 for every 8-bit image, however few colours are in use, and 0 for 24-bit images, which have
  // no table.
  uint32_t colorsUsed;
  int32_t xPels, yPels;
};

std::ostream& operator<<(std::ostream& os, const LayoutCase& c) { return os << c.name; }

// The units are JFIF's: 0 for a bare aspect ratio, 1 for dots per inch, 2 for dots per centimetre.
// The cases below expect a resolution in the BMP only for unit 2, multiplied by 100: 28 per
// centimetre becomes 2800 per metre.
JpegRecipe WithDensity(JpegRecipe s, int unit, int x, int y) {
  s.densityUnit = unit;
  s.xDensity = x;
  s.yDensity = y;
  return s;
}

class BmpLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BmpLayout, HeaderAndPadding) {
  const LayoutCase& c = GetParam();
  const BmpBytes bmp = Decode(MakeJpeg(c.recipe), c.options);
  const BmpView v(bmp.data(), bmp.size());
  ASSERT_GE(bmp.size(), 54u);
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(v.U32(6), 0u);
  EXPECT_EQ(v.U32(14), 40u);
  EXPECT_EQ(v.Width(), c.recipe.width);
  EXPECT_EQ(v.Height(), c.recipe.height);
  EXPECT_EQ(v.U16(26), 1);
  EXPECT_EQ(v.BitCount(), c.bitCount);
  EXPECT_EQ(v.U32(30), 0u);
  EXPECT_EQ(v.U32(34), 0u);
  EXPECT_EQ(v.XPelsPerMeter(), c.xPels);
  EXPECT_EQ(v.YPelsPerMeter(), c.yPels);
  EXPECT_EQ(v.ColorsUsed(), c.colorsUsed);
  EXPECT_EQ(v.U32(50), 0u);
  EXPECT_EQ(v.OffBits(), c.bitCount == 8 ? 1078u : 54u);
  EXPECT_EQ(v.Stride(), c.stride);
  EXPECT_EQ(v.FileSize(), v.OffBits() + c.stride * c.recipe.height);
  EXPECT_EQ(bmp.size(), v.FileSize());
  const size_t used = size_t(c.recipe.width) * c.bitCount / 8;
  for (int y = 0; y < c.recipe.height; ++y)
    for (size_t i = used; i < c.stride; ++i)
      ASSERT_EQ(v.Row(y)[i], 0) << "row " << y << " byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BmpLayout,
    ::testing::Values(
        LayoutCase{"three_wide_rgb", Colour(3, 11), TrueColor(), 24, 12, 0, 0, 0},
        LayoutCase{"three_wide_quantised", Colour(3, 11), {}, 8, 4, 256, 0, 0},
        LayoutCase{"three_wide_grey", Grey(3, 5), TrueColor(), 8, 4, 256, 0, 0},
        LayoutCase{"odd_rgb", Colour(37, 23), TrueColor(), 24, 112, 0, 0, 0},
        LayoutCase{"multiple_of_four", Colour(4, 4), TrueColor(), 24, 12, 0, 0, 0},
        LayoutCase{"dpi_72", WithDensity(Colour(16, 8), 1, 72, 72), TrueColor(), 24, 48, 0, 0, 0},
        LayoutCase{"dpcm_28", WithDensity(Colour(16, 8), 2, 28, 28), TrueColor(), 24, 48, 0, 2800,
                   2800},
        LayoutCase{"dpcm_28_by_37", WithDensity(Grey(16, 8), 2, 28, 37), TrueColor(), 8, 16, 256,
                   2800, 3700},
        LayoutCase{"aspect_only", WithDensity(Colour(16, 8), 0, 2, 1), {}, 8, 16, 256, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- colour tables

TEST(ColourTable, SixteenColoursThenZeros) {
  DecodeOptions o;
  o.NumOfColors = TNumOfColors::_16;
  const BmpBytes bmp = Decode(MakeJpeg(Colour(64, 48)), o);
  const BmpView v(bmp.data(), bmp.size());
  ASSERT_EQ(v.BitCount(), 8);
  // The table keeps its full 256 entries although only 16 colours were asked for; the rest must be
  // zero.
  EXPECT_EQ(v.ColorsUsed(), 256u);
  int nonBlack = 0;
  // The bitwise ORs bind tighter than the conditional, so an entry counts once if at least one of
  // its channels is nonzero.
  for (int i = 0; i < 16; ++i) nonBlack += v.Color(i)[0] | v.Color(i)[1] | v.Color(i)[2] ? 1 : 0;
  EXPECT_GT(nonBlack, 8);
  for (int i = 16; i < 256; ++i)
    ASSERT_EQ(std::memcmp(v.Color(i), "\0\0\0\0", 4), 0) << "entry " << i;
  // Every index must fall within the 16 filled entries, or a pixel would show one of the zero
  // entries.
  for (int y = 0; y < v.Height(); ++y)
    for (int x = 0; x < v.Width(); ++x) ASSERT_LT(v.Row(y)[x], 16) << x << "," << y;
}

TEST(ColourTable, UnquantisedGreyIsTheRamp) {
  // Two routes to the same table: a one-component file, and a colour file reduced by the GrayScale
  // option.
  for (const JpegRecipe& s : {Grey(9, 7), Colour(9, 7)}) {
    const BmpBytes bmp = Decode(MakeJpeg(s), Gray(TrueColor()));
    const BmpView v(bmp.data(), bmp.size());
    ASSERT_EQ(v.BitCount(), 8);
    for (int i = 0; i < 256; ++i) {
      // Entry i is the grey i in all three channels, so a pixel's index is also its brightness.
      // The top-down comparison further down relies on this.
      const uint8_t e[4] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
      ASSERT_EQ(std::memcmp(v.Color(i), e, 4), 0) << "entry " << i;
    }
  }
}

TEST(ColourTable, QuantisedGreyRepeatsEachLevel) {
  DecodeOptions o;
  o.NumOfColors = TNumOfColors::_16;
  const BmpBytes bmp = Decode(MakeJpeg(Grey(32, 32)), o);
  const BmpView v(bmp.data(), bmp.size());
  ASSERT_EQ(v.BitCount(), 8);
  // A grey map of 16 levels from black to white, each level as B = G = R.
  EXPECT_EQ(v.Color(15)[0], 255);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(v.Color(i)[0], v.Color(i)[1]);
    EXPECT_EQ(v.Color(i)[1], v.Color(i)[2]);
    // Entry 0 has no predecessor. The strict comparison also rules out two entries with the same
    // level.
    if (i > 0) {
      EXPECT_GT(v.Color(i)[0], v.Color(i - 1)[0]);
    }
  }
  for (int i = 16; i < 256; ++i) ASSERT_EQ(std::memcmp(v.Color(i), "\0\0\0\0", 4), 0);
}

TEST(Pixels, RgbAreStoredBlueGreenRedBottomRowFirst) {
  // The maker's red grows with x and its green with y; a 4:4:4 image at top
  // quality keeps the corners close to that.
  JpegRecipe s = Colour(16, 16);
  s.hSampling = s.vSampling = 1;
  s.quality = 100;
  const BmpBytes bmp = Decode(MakeJpeg(s), TrueColor());
  const BmpView v(bmp.data(), bmp.size());
  // Row() counts from the top and undoes the bottom-up storage, so reading the corners this way
  // checks both the row order and the channel order.
  const uint8_t* topLeft = v.Row(0);
  // Skips 15 pixels of 3 bytes to reach the last pixel of the row.
  const uint8_t* bottomRight = v.Row(15) + 3 * 15;
  EXPECT_LT(topLeft[2], 40);       // red
  EXPECT_LT(topLeft[1], 40);       // green
  EXPECT_GT(bottomRight[2], 215);  // red
  EXPECT_GT(bottomRight[1], 215);  // green
}

// ---------------------------------------------------------------- progress

struct ProgressCase {
  const char* name;
  int height;
  int step;
  // The exact sequence of calls expected, in order; a repeated or missing percentage fails the
  // case.
  std::vector<int> percents;
};

std::ostream& operator<<(std::ostream& os, const ProgressCase& c) { return os << c.name; }

// Includes the end value if the steps hit it: Steps(3, 99, 3) runs 3, 6, up to 99. The increment
// must be positive, or the loop does not end.
std::vector<int> Steps(int from, int to, int by) {
  std::vector<int> v;
  for (int i = from; i <= to; i += by) v.push_back(i);
  return v;
}

class Progress : public ::testing::TestWithParam<ProgressCase> {};

// With 1200 rows each whole percentage lasts for 12 rows but may be reported only once.
TEST_P(Progress, ReportsEachMultipleOnce) {
  const ProgressCase& c = GetParam();
  const Bytes jpeg = MakeJpeg(Grey(8, c.height));
  std::vector<int> seen;
  jpegbmp::DecodeProgress p;
  p.ProgressStep = [&] { return c.step; };
  p.OnProgress = [&](int percent) { seen.push_back(percent); };
  Decode(jpeg, TrueColor(), p);
  EXPECT_EQ(seen, c.percents);
}

// The expected values fit the percentage of finished rows, rounded down. Seven rows give 14, 28,
// 42, 57, 71, 85 and 100: only 100 is a multiple of 10, and only 42 and 57 are multiples of 3. So
// 100 is not reported when the step does not divide it.
INSTANTIATE_TEST_SUITE_P(
    Cases, Progress,
    ::testing::Values(ProgressCase{"map_height_step_10", 1200, 10, Steps(10, 100, 10)},
                      ProgressCase{"map_height_step_3", 1200, 3, Steps(3, 99, 3)},
                      ProgressCase{"map_height_step_1", 1200, 1, Steps(1, 100, 1)},
                      ProgressCase{"step_0_reports_nothing", 1200, 0, {}},
                      ProgressCase{"seven_rows_step_10", 7, 10, {100}},
                      ProgressCase{"seven_rows_step_3", 7, 3, {42, 57}},
                      ProgressCase{"one_row", 1, 10, {100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Progress, StepIsReadAnewAfterEveryRow) {
  const Bytes jpeg = MakeJpeg(Grey(8, 200));
  int step = 10;
  std::vector<int> seen;
  jpegbmp::DecodeProgress p;
  p.ProgressStep = [&] { return step; };
  p.OnProgress = [&](int percent) {
    seen.push_back(percent);
    // Takes effect from the next row on: after the report at 10 the step is 25, so 20 is passed
    // over and the next report is 25.
    step = 25;
  };
  Decode(jpeg, TrueColor(), p);
  EXPECT_EQ(seen, (std::vector<int>{10, 25, 50, 75, 100}));
}

TEST(Progress, AThrowingHandlerEndsTheDecode) {
  const Bytes jpeg = MakeJpeg(Grey(8, 100));
  int calls = 0;
  jpegbmp::DecodeProgress p;
  p.ProgressStep = [] { return 10; };
  p.OnProgress = [&](int percent) {
    ++calls;
    // The reports come at 10, 20 and 30, so the third call throws. The exception has to cross the
    // decoder unchanged, and the count shows that no further call follows.
    if (percent == 30) throw std::runtime_error("stop");
  };
  EXPECT_THROW(Decode(jpeg, {}, p), std::runtime_error);
  EXPECT_EQ(calls, 3);
}

// ---------------------------------------------------------------- options

TEST(Options, EachChangesTheOutputItShould) {
  const Bytes jpeg = MakeJpeg(Colour(48, 32));
  const BmpBytes base = Decode(jpeg, TrueColor());
  // Options that only touch quantisation leave a true-colour image alone...
  DecodeOptions o = TrueColor();
  // Both settings only steer the colour quantiser, which a true-colour decode does not run.
  o.Dither = TDither::None;
  o.OnePass = true;
  EXPECT_EQ(Decode(jpeg, o), base);
  // ...while the DCT and the upsampling do not.
  for (auto change : {+[](DecodeOptions& d) { d.DCTMethod = TDCTMethod::FastInteg; },
                      +[](DecodeOptions& d) { d.NoSmooth = true; },
                      +[](DecodeOptions& d) { d.FastProcessing = true; }}) {
    // Starts from fresh options each time, so every change is tested alone.
    DecodeOptions c = TrueColor();
    change(c);
    EXPECT_NE(Decode(jpeg, c), base);
  }
}

// Holds the shortcut to exactly these two settings for true-colour output. Fancy upsampling
// concerns chroma stored at reduced resolution, so the picture must be subsampled for NoSmooth to
// matter.
TEST(Options, FastProcessingIsFastDctWithoutFancyUpsampling) {
  const Bytes jpeg = MakeJpeg(Colour(48, 32));
  DecodeOptions fast = TrueColor();
  fast.FastProcessing = true;
  DecodeOptions spelled = TrueColor();
  spelled.DCTMethod = TDCTMethod::FastInteg;
  spelled.NoSmooth = true;
  EXPECT_EQ(Decode(jpeg, fast), Decode(jpeg, spelled));
}

// ---------------------------------------------------------------- top-down

DecodeOptions Scaled(int num, int denom) {
  // True colour is required here because DecodeTopDown refuses quantised output. Both factors are
  // narrowed to 8 bits, so they must not exceed 255.
  DecodeOptions o = TrueColor();
  o.ScaleNum = uint8_t(num);
  o.ScaleDenom = uint8_t(denom);
  return o;
}

// The same picture as the BMP decode with the same options (which the oracle
// test holds to djpeg), rows top first; grey spread over three channels.
TEST(TopDown, IsTheBmpsPictureTopFirstAtEveryScale) {
  const Bytes colour = MakeJpeg(Colour(45, 31)), grey = MakeJpeg(Grey(29, 17));
  for (const Bytes* jpeg : {&colour, &grey})
    for (int m : {1, 3, 8, 10, 16}) {
      SCOPED_TRACE(std::string(jpeg == &grey ? "grey" : "colour") + " at " + std::to_string(m) +
                   "/8");
      const DecodeOptions o = Scaled(m, 8);
      const BmpBytes bmp = Decode(*jpeg, o);
      const BmpView v(bmp.data(), bmp.size());
      const jpegbmp::TopDownPicture p = jpegbmp::DecodeTopDown(jpeg->data(), jpeg->size(), o);
      ASSERT_EQ(int32_t(p.width), v.Width());
      ASSERT_EQ(int32_t(p.height), v.Height());
      EXPECT_EQ(p.stride, size_t(bmp::Stride(p.width, 24)));
      ASSERT_EQ(p.pixels.size(), p.stride * p.height);
      for (uint32_t y = 0; y < p.height; ++y) {
        const uint8_t* row = p.pixels.data() + y * p.stride;
        for (uint32_t x = 0; x < p.width; ++x)
          for (int c = 0; c < 3; ++c) {
            const uint8_t want = v.BitCount() == 24 ? v.Row(int(y))[3 * x + c] : v.Row(int(y))[x];
            ASSERT_EQ(row[3 * x + c], want) << x << "," << y << " channel " << c;
          }
        for (size_t i = 3 * size_t(p.width); i < p.stride; ++i)
          ASSERT_EQ(row[i], 0) << "padding of row " << y;
      }
    }
}

// libjpeg's M/8 sizes: the frame's times M/8, rounded up.
TEST(TopDown, AsksForTheScaledSizeAndADibStride) {
  const Bytes jpeg = MakeJpeg(Colour(45, 31));
  struct Case {
    int num, denom;
    uint32_t width, height;
    size_t stride;
  };
  for (const Case& c : std::vector<Case>{{1, 1, 45, 31, 136},
                                         {10, 8, 57, 39, 172},
                                         {12, 8, 68, 47, 204},
                                         {16, 8, 90, 62, 272},
                                         {3, 4, 34, 24, 104}}) {
    uint32_t w = 0, h = 0;
    size_t stride = 0;
    std::vector<uint8_t> rows;
    jpegbmp::DecodeTopDown(jpeg.data(), jpeg.size(), Scaled(c.num, c.denom),
                           [&](uint32_t width, uint32_t height, size_t s) {
                             w = width;
                             h = height;
                             stride = s;
                             rows.assign(s * height, 0xAA);
                             return rows.data();
                           });
    EXPECT_EQ(w, c.width) << c.num << "/" << c.denom;
    EXPECT_EQ(h, c.height) << c.num << "/" << c.denom;
    EXPECT_EQ(stride, c.stride) << c.num << "/" << c.denom;
  }
}

// Refused before the rows are asked for, except a broken scan, which is
// found while decoding.
TEST(TopDown, Refusals) {
  const Bytes good = MakeJpeg(Colour(40, 24));
  DecodeOptions quantised = Scaled(8, 8);
  quantised.NumOfColors = TNumOfColors::_256;
  jpegbmp::DecodeLimits small;
  small.MaxBmpBytes = 40 * 3 * 24 - 1;
  struct Case {
    const char* name;
    Bytes jpeg;
    DecodeOptions options;
    jpegbmp::DecodeLimits limits;
    std::string message;
    bool asked;
  };
  for (const Case& c : std::vector<Case>{
           {"quantised",
            good,
            quantised,
            {},
            "A top-down picture is decoded in true colour",
            false},
           {"grayscale",
            good,
            Gray(Scaled(8, 8)),
            {},
            "A top-down picture is decoded in true colour",
            false},
           {"cmyk",
            MakeJpeg(Cmyk()),
            Scaled(8, 8),
            {},
            "A top-down picture must be grayscale or RGB",
            false},
           {"too_large", good, Scaled(8, 8), small,
            "Image too large for a picture: 40 x 24 pixels make 2880 bytes, at most 2879 bytes "
            "allowed",
            false},
           {"not_jpeg",
            {'h', 'i'},
            Scaled(8, 8),
            {},
            "Not a JPEG file: starts with 0x68 0x69",
            false},
           {"truncated",
            Truncated(good, good.size() - 40),
            Scaled(8, 8),
            {},
            "Premature end of JPEG file",
            true},
       }) {
    bool asked = false;
    std::vector<uint8_t> rows;
    std::string message = "(decoded)";
    try {
      jpegbmp::DecodeTopDown(
          c.jpeg.data(), c.jpeg.size(), c.options,
          [&](uint32_t, uint32_t height, size_t stride) {
            asked = true;
            rows.resize(stride * height);
            return rows.data();
          },
          c.limits);
    } catch (const JpegError& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(asked, c.asked) << c.name;
  }
  EXPECT_THROW(
      jpegbmp::DecodeTopDown(good.data(), good.size(), Scaled(8, 8),
                             [](uint32_t, uint32_t, size_t) -> uint8_t* { return nullptr; }),
      jpegbmp::JpegOutOfMemory);
}

}  // namespace
