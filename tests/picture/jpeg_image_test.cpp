// TJPEGImage under Wine: its defaults, when it decodes and when it must not,
// its errors, and that the decoded picture is the BMP image the decoder made.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "picture/bmp_view.h"
#include "picture/jpeg_bmp.h"
#include "picture/jpeg_maker.h"
#include "picture/JpgImg.h"
#include "picture/memory_cap.h"

namespace {

// Holds the JPEG files the tests write, in a temporary directory of their own. The process id in
// its name keeps parallel runs of the test program apart. googletest owns the instance registered
// below and calls TearDown once the tests have run.
class Files : public ::testing::Environment {
 public:
  static std::string Dir() {
    // The lambda runs on the first call and the static keeps its result, so the directory is made
    // once and later calls return the same path.
    static const std::string dir = [] {
      char base[MAX_PATH];
      GetTempPathA(MAX_PATH, base);
      std::string d = std::string(base) + "horalux-jpgimg-" + std::to_string(GetCurrentProcessId());
      CreateDirectoryA(d.c_str(), nullptr);
      return d;
    }();
    return dir;
  }
  // The files go first: RemoveDirectoryA fails on a directory that still holds something, so a
  // file written without being recorded in `written` would leave the directory behind.
  void TearDown() override {
    for (const std::string& f : written) DeleteFileA(f.c_str());
    RemoveDirectoryA(Dir().c_str());
  }
  static std::vector<std::string> written;
};
std::vector<std::string> Files::written;
const auto* const kFiles = ::testing::AddGlobalTestEnvironment(new Files);

// Writes the bytes under the test directory and records the path for TearDown. An equal name would
// replace the earlier file, so tests need names of their own, above all not good.jpg, which
// GoodFile writes only once.
std::string Save(const std::string& name, const Bytes& data) {
  const std::string path = Files::Dir() + "\\" + name;
  WriteFile(path, data);
  Files::written.push_back(path);
  return path;
}

// Built on first use and then shared. The width of 37 is what a later test looks for to tell that
// this file was decoded.
const Bytes& GoodJpeg() {
  static const Bytes j = MakeJpeg(Colour(37, 23));
  return j;
}
std::string GoodFile() {
  static const std::string f = Save("good.jpg", GoodJpeg());
  return f;
}

// A 24-bit picture that no decode makes: what a stored form would provide.
ui::Bitmap StoredBitmap() {
  // Filling the whole buffer, row padding included, with one byte makes a pixel read 0x5A5A5A
  // wherever it is sampled.
  ui::Bitmap b;
  b.SetSize(10, 6);
  std::memset(b.Bits(), 0x5A, size_t(b.Stride()) * b.Height());
  return b;
}

// Copies the rows in order, with their padding, so that two pictures can be compared as plain
// vectors. No picture gives an empty vector, and two of those compare equal; tests that use this
// as a "before" state therefore check first that it is not empty.
std::vector<uint8_t> PictureBytes(const ui::Image& img) {
  const ui::Bitmap& b = img.Picture();
  if (b.Empty() || !b.ConstRow(0)) return {};
  std::vector<uint8_t> bytes;
  for (int y = 0; y < b.Height(); ++y)
    bytes.insert(bytes.end(), b.ConstRow(y), b.ConstRow(y) + b.Stride());
  return bytes;
}

TEST(TJPEGImage, NewControlHasTheDefaultsAndNoPicture) {
  TJPEGImage img;
  EXPECT_EQ(img.FileName(), "");
  EXPECT_EQ(img.NumOfColors(), TNumOfColors::_256);
  EXPECT_EQ(img.DCTMethod(), TDCTMethod::Integ);
  EXPECT_EQ(img.Dither(), TDither::FS);
  EXPECT_FALSE(img.FastProcessing());
  EXPECT_FALSE(img.GrayScale());
  EXPECT_FALSE(img.NoSmooth());
  EXPECT_FALSE(img.OnePass());
  EXPECT_EQ(img.ProgressStep(), 10);
  EXPECT_EQ(img.Quality(), 75);
  EXPECT_FALSE(img.Progressive());
  EXPECT_FALSE(img.OnProgress);
  EXPECT_TRUE(img.JPEGData().empty());
  EXPECT_TRUE(img.Picture().Empty());
}

// Between BeginLoading and EndLoading the option setters only store their values. Outside it an
// option assignment decodes, and with no JPEG data behind the control the result is an empty
// picture.
TEST(TJPEGImage, KeepsAStoredBitmapWhileLoadingAndClearsItOnALaterOption) {
  TJPEGImage img;
  img.BeginLoading();
  img.AssignPicture(StoredBitmap());
  // The values stored for the map pictures.
  img.SetNumOfColors(TNumOfColors::TrueColor);
  img.SetDCTMethod(TDCTMethod::Integ);
  img.SetDither(TDither::FS);
  img.SetFastProcessing(true);
  img.SetGrayScale(false);
  img.SetNoSmooth(false);
  img.SetOnePass(false);
  img.SetProgressStep(10);
  img.SetQuality(75);
  img.EndLoading();
  EXPECT_EQ(img.Picture().Width(), 10);
  EXPECT_EQ(img.Picture().Pixel(3, 3), 0x5A5A5Au);
  EXPECT_TRUE(img.FastProcessing());
  EXPECT_EQ(img.NumOfColors(), TNumOfColors::TrueColor);

  // The value is the one already set, so it is the assignment itself, not a change, that clears
  // the picture.
  img.SetDither(TDither::FS);
  EXPECT_TRUE(img.Picture().Empty());
}

TEST(TJPEGImage, AFileNameWhileLoadingReadsTheFileButDoesNotDecode) {
  TJPEGImage img;
  img.BeginLoading();
  img.SetFileName(GoodFile());
  img.EndLoading();
  EXPECT_EQ(img.JPEGData(), GoodJpeg());
  EXPECT_TRUE(img.Picture().Empty());
  // False is already the value here; assigning it after loading is enough to decode the data read
  // earlier, 37 pixels wide.
  img.SetNoSmooth(false);
  EXPECT_EQ(img.Picture().Width(), 37);
}

TEST(TJPEGImage, AnEmptyFileNameClears) {
  TJPEGImage img;
  img.SetFileName(GoodFile());
  ASSERT_FALSE(img.Picture().Empty());
  img.SetFileName("");
  EXPECT_TRUE(img.Picture().Empty());
  EXPECT_TRUE(img.JPEGData().empty());
  EXPECT_EQ(img.FileName(), "");
}

// A JPEG that reads from disk but must not decode, with the exact text of the error. The JPEG
// comes from a function, so it is made when the test runs.
struct RefusedCase {
  const char* name;
  Bytes (*jpeg)();
  const char* message;
};

// Lets googletest print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.name; }

class RefusedData : public ::testing::TestWithParam<RefusedCase> {};

// SetFileName takes over the name and the file's bytes before it decodes, and replaces the picture
// only once the decode has succeeded. A refusal therefore leaves the new name and data beside the
// old picture.
TEST_P(RefusedData, KeepsThePreviousPictureAndTheData) {
  TJPEGImage img;
  img.SetFileName(GoodFile());
  const std::vector<uint8_t> before = PictureBytes(img);
  ASSERT_FALSE(before.empty());
  const Bytes refused = GetParam().jpeg();
  const std::string file = Save(std::string(GetParam().name) + ".jpg", refused);
  try {
    img.SetFileName(file);
    FAIL() << "decoded " << GetParam().name;
  } catch (const EJPEGException& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
  EXPECT_EQ(img.FileName(), file);
  EXPECT_EQ(img.JPEGData(), refused);
  EXPECT_EQ(PictureBytes(img), before);
  // The data stays, so every option assignment tries again.
  EXPECT_THROW(img.SetDither(TDither::None), EJPEGException);
  EXPECT_EQ(PictureBytes(img), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedData,
    ::testing::Values(
        RefusedCase{"truncated", [] { return Truncated(GoodJpeg(), GoodJpeg().size() / 2); },
                    "Premature end of JPEG file"},
        // Each scan goes over the whole frame: a few bytes apiece can make
        // a small file decode for minutes.
        RefusedCase{"too_many_scans",
                    [] {
                      // One grey component keeps the file small, and 301 scans are one more than
                      // the default limit of 300.
                      JpegRecipe s = Colour(32, 24);
                      s.components = 1;
                      s.hSampling = s.vSampling = 1;
                      s.progressive = true;
                      s.scans = 301;
                      return MakeJpeg(s);
                    },
                    "Image has too many scans to decode: 32 x 24 pixels in more than 300 scans, "
                    "at most 300 allowed"}),
    [](const auto& info) { return std::string(info.param.name); });

// When the file cannot be opened, the name still changes but the data stays that of the previous
// file. This differs from a refused decode, where the new bytes are kept.
TEST(TJPEGImage, AMissingFileCannotBeOpened) {
  TJPEGImage img;
  img.SetFileName(GoodFile());
  const std::vector<uint8_t> before = PictureBytes(img);
  const std::string missing = Files::Dir() + "\\missing.jpg";
  // The EJPEGException handler comes first because handlers are tried in order: behind the one for
  // ui::Exception it would not be reached if the first type derives from the second.
  try {
    img.SetFileName(missing);
    FAIL() << "opened a missing file";
  } catch (const EJPEGException&) {
    FAIL() << "a file error is not a decoding error";
  } catch (const ui::Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot open file " + missing);
    EXPECT_EQ(e.ErrorCode(), uint32_t(ERROR_FILE_NOT_FOUND));
  }
  EXPECT_EQ(img.FileName(), missing);
  EXPECT_EQ(img.JPEGData(), GoodJpeg());
  EXPECT_EQ(PictureBytes(img), before);
}

// Files that open but do not read as their size says, with the system's code
// for it. Wine shows the host's files on drive Z:; sysfs files all claim
// 4096 bytes: this one fails to read (a loopback device has no speed), that
// one holds a few bytes only.
TEST(TJPEGImage, AFileThatCannotBeReadCarriesTheSystemsCode) {
  const struct {
    const char* file;
    DWORD code;
  } cases[] = {
      {"Z:\\sys\\class\\net\\lo\\speed", ERROR_INVALID_PARAMETER},
      {"Z:\\sys\\devices\\system\\cpu\\online", ERROR_HANDLE_EOF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Tells a host without these files apart from a wrong error: a missing file would raise the
    // open error and not the read error expected below.
    ASSERT_NE(GetFileAttributesA(c.file), INVALID_FILE_ATTRIBUTES) << "no such file on this host";
    TJPEGImage img;
    try {
      img.SetFileName(c.file);
      FAIL() << "read the whole file";
    } catch (const EJPEGException&) {
      FAIL() << "a file error is not a decoding error";
    } catch (const ui::Exception& e) {
      EXPECT_STREQ(e.what(), "Stream read error");
      EXPECT_EQ(e.ErrorCode(), uint32_t(c.code));
    }
    EXPECT_TRUE(img.Picture().Empty());
  }
}

// A changed byte in the picture serves as the marker: it survives as long as nothing decodes, and
// a decode from the kept data restores it.
TEST(TJPEGImage, QualityAndProgressiveNeverDecodeButOtherOptionsAlwaysDo) {
  TJPEGImage img;
  img.SetNumOfColors(TNumOfColors::TrueColor);
  img.SetFileName(GoodFile());
  const std::vector<uint8_t> decoded = PictureBytes(img);
  img.Picture().Bits()[0] ^= 0xFF;  // drawn on since the decode
  const std::vector<uint8_t> drawn = PictureBytes(img);
  img.SetQuality(20);
  img.SetProgressive(true);
  img.SetProgressStep(5);
  EXPECT_EQ(PictureBytes(img), drawn);
  EXPECT_EQ(img.Quality(), 20);
  EXPECT_TRUE(img.Progressive());
  // Assigning an unchanged option decodes again.
  img.SetOnePass(false);
  EXPECT_EQ(PictureBytes(img), decoded);

  // With a picture but no JPEG data a decode would leave the picture empty, so a picture still
  // present shows that neither setter tried one.
  TJPEGImage stored;
  stored.AssignPicture(StoredBitmap());
  stored.SetQuality(100);
  stored.SetProgressive(true);
  EXPECT_FALSE(stored.Picture().Empty());
}

// The step is left at its default of 10, and the 1200 rows give ten calls.
TEST(TJPEGImage, OnProgressGetsTheControlTenTimesForTheMapHeight) {
  JpegRecipe tall = Colour(16, 1200);
  tall.components = 1;
  tall.hSampling = tall.vSampling = 1;
  const std::string file = Save("tall.jpg", MakeJpeg(tall));
  TJPEGImage img;
  int calls = 0;
  img.OnProgress = [&](ui::Control& sender) {
    EXPECT_EQ(&sender, &img);
    ++calls;
  };
  img.SetFileName(file);
  EXPECT_EQ(calls, 10);
  // The count starts again because the dither assignment decodes the same data a second time. With
  // a step of 0 that decode must report nothing.
  calls = 0;
  img.SetProgressStep(0);  // no reports, no division by zero
  img.SetDither(TDither::None);
  EXPECT_EQ(calls, 0);
}

// One recipe with the options to decode it under, and the bits per pixel expected of the picture.
struct PictureCase {
  const char* name;
  JpegRecipe recipe;
  TNumOfColors colours;
  bool grey;
  int bitCount;
};

std::ostream& operator<<(std::ostream& os, const PictureCase& c) { return os << c.name; }

class DecodedPicture : public ::testing::TestWithParam<PictureCase> {};

// Decodes the same bytes twice, directly through DecodeToBmp and through the control with equal
// options, then compares size, resolution, rows and colour table.
TEST_P(DecodedPicture, IsTheBmpImage) {
  const PictureCase& c = GetParam();
  const Bytes jpeg = MakeJpeg(c.recipe);
  const std::string file = Save(std::string(c.name) + ".jpg", jpeg);
  DecodeOptions o;
  o.NumOfColors = c.colours;
  o.GrayScale = c.grey;
  const jpegbmp::BmpBytes bmp = jpegbmp::DecodeToBmp(jpeg.data(), jpeg.size(), o);
  const BmpView v(bmp.data(), bmp.size());

  TJPEGImage img;
  // With autoSize the control takes the picture's size, which the checks of img.Width() and
  // img.Height() rely on.
  img.autoSize = true;
  // The options come before the file name: there is no data to decode yet, so SetFileName does the
  // one decode with them in place.
  img.SetNumOfColors(c.colours);
  img.SetGrayScale(c.grey);
  img.SetFileName(file);
  const ui::Bitmap& pic = img.Picture();
  ASSERT_EQ(pic.BitCount(), c.bitCount);
  ASSERT_EQ(pic.Width(), v.Width());
  ASSERT_EQ(pic.Height(), v.Height());
  EXPECT_EQ(img.Width(), v.Width());
  EXPECT_EQ(img.Height(), v.Height());
  EXPECT_EQ(pic.XPelsPerMeter(), v.XPelsPerMeter());
  EXPECT_EQ(pic.YPelsPerMeter(), v.YPelsPerMeter());
  // Must hold before the rows are compared, since memcmp reads v.Stride() bytes from both sides.
  // At 45 pixels of 24 bits a row is 135 bytes, padded to 136.
  ASSERT_EQ(size_t(pic.Stride()), v.Stride());
  // Counting the differing rows gives one failure with a figure instead of one for each row.
  long rowsDiffering = 0;
  for (int y = 0; y < v.Height(); ++y)
    rowsDiffering += std::memcmp(pic.ConstRow(y), v.Row(y), v.Stride()) != 0;
  EXPECT_EQ(rowsDiffering, 0);
  if (c.bitCount == 8) {
    ASSERT_EQ(pic.ColorTable().size(), 256u);
    for (int i = 0; i < 256; ++i) {
      const RGBQUAD& q = pic.ColorTable()[i];
      // A BMP colour table stores blue, green, red and a reserved byte, so the entry is laid out
      // in that order for the comparison.
      const uint8_t entry[4] = {q.rgbBlue, q.rgbGreen, q.rgbRed, q.rgbReserved};
      ASSERT_EQ(std::memcmp(entry, v.Color(i), 4), 0) << "entry " << i;
    }
    EXPECT_NE(img.Palette(), nullptr);
  }
}

// Sets a density in dots per centimetre, JFIF unit 2. BMP counts per metre, so 28 and 40
// correspond to 2800 and 4000; the two differ so that swapped axes would show.
JpegRecipe Dpcm(JpegRecipe s) {
  s.densityUnit = 2;
  s.xDensity = 28;
  s.yDensity = 40;
  return s;
}

// Grey output has 8 bits per pixel even when true colour is asked for, and sixteen colours still
// come as 8 bits with a table of 256 entries.
INSTANTIATE_TEST_SUITE_P(
    Options, DecodedPicture,
    ::testing::Values(PictureCase{"defaults", Colour(45, 31), TNumOfColors::_256, false, 8},
                      PictureCase{"true_colour", Dpcm(Colour(45, 31)), TNumOfColors::TrueColor,
                                  false, 24},
                      PictureCase{"grey", Dpcm(Colour(33, 9)), TNumOfColors::TrueColor, true, 8},
                      PictureCase{"sixteen", Colour(3, 20), TNumOfColors::_16, false, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- memory

// A few hundred bytes of arithmetic-coded JPEG declaring a larger frame, its
// scan without data: the library decodes the missing data to zeros without
// a warning, so the decode runs to the end and needs all of the frame's
// memory.
Bytes ArithmeticFrame(bool progressive, int sampling, int width, int height) {
  // Encodes a real 64 x 64 picture, then rewrites the frame size and drops the scan data, so a
  // huge frame costs nothing to make. A sampling of 2 gives 4:2:0 colour, 1 gives 4:4:4.
  JpegRecipe s = Colour(64, 64);
  s.arithmetic = true;
  s.progressive = progressive;
  s.hSampling = s.vSampling = sampling;
  return WithoutScanData(WithFrameSize(MakeJpeg(s), width, height));
}

// A frame beyond the decoder's bounds reaches the control's user with the
// decoder's figures, not only with its text.
TEST(TJPEGImage, ARefusedFrameCarriesTheDecodersFigures) {
  // 512 MiB, or 536870912 bytes, expected as the limit for both the output and the working memory.
  constexpr uint64_t kBound = uint64_t(512) << 20;
  struct Case {
    const char* name;
    Bytes jpeg;
    TNumOfColors colours;
  };
  // The first frame needs 16000 x 12000 x 3 = 576000000 bytes of output, above the bound. The
  // second makes about 514 million bytes of 8-bit output, which fits, but its working memory does
  // not.
  const Case cases[] = {
      {"bmp_output", ArithmeticFrame(false, 2, 16000, 12000), TNumOfColors::TrueColor},
      {"working_memory", ArithmeticFrame(false, 2, 8192, 62744), TNumOfColors::_256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DecodeOptions options;
    options.NumOfColors = c.colours;
    // Filled from the decoder's own refusal, then compared with the figure the control's exception
    // carries.
    uint64_t decoderNeeded = 0;
    try {
      jpegbmp::DecodeToBmp(c.jpeg.data(), c.jpeg.size(), options);
      FAIL() << "the decoder took it";
    } catch (const jpegbmp::JpegTooLarge& e) {
      decoderNeeded = e.Needed();
    }
    TJPEGImage img;
    img.SetNumOfColors(c.colours);
    try {
      // The prefix keeps these files apart from those of the OutOfMemory cases, one of which is
      // also called bmp_output.
      img.SetFileName(Save(std::string("figures_") + c.name + ".jpg", c.jpeg));
      FAIL() << "decoded";
    } catch (const EJPEGTooLarge& e) {
      EXPECT_EQ(e.Needed(), decoderNeeded);
      EXPECT_GT(e.Needed(), kBound);
      EXPECT_EQ(e.Limit(), kBound);
    }
  }

  // Too many scans is a separate exception type, whose limit is a count of scans and not of bytes.
  JpegRecipe scans = Colour(32, 24);
  scans.components = 1;
  scans.hSampling = scans.vSampling = 1;
  scans.progressive = true;
  scans.scans = 301;
  TJPEGImage img;
  try {
    img.SetFileName(Save("figures_scans.jpg", MakeJpeg(scans)));
    FAIL() << "decoded";
  } catch (const EJPEGTooManyScans& e) {
    EXPECT_EQ(e.Limit(), 300);
  }
}

// A JPEG, the address space left for decoding it, and the start of the error expected.
struct MemoryCase {
  const char* name;
  Bytes jpeg;
  TNumOfColors colours;
  size_t headroomMiB;
  std::string message;  // start of it
};

std::ostream& operator<<(std::ostream& os, const MemoryCase& c) { return os << c.name; }

class OutOfMemory : public ::testing::TestWithParam<MemoryCase> {};

// Whichever allocation fails, the control reports it as its own exception
// with a text, and keeps its picture; no std::bad_alloc leaves it.
TEST_P(OutOfMemory, IsAnEJPEGExceptionAndThePictureStays) {
  const MemoryCase& c = GetParam();
  TJPEGImage img;
  img.SetNumOfColors(c.colours);
  img.SetFileName(GoodFile());
  // The good picture, its copy and the new file are made before the cap applies, so the headroom
  // is there for the decode alone.
  const std::vector<uint8_t> before = PictureBytes(img);
  ASSERT_FALSE(before.empty());
  const std::string file = Save(std::string(c.name) + ".jpg", c.jpeg);
  // The shift turns MiB into bytes: 40 becomes 41943040. Only EJPEGException is caught inside, so
  // another exception type is not turned into a result that could pass.
  const CappedRun run = RunWithAddressSpaceCap(c.headroomMiB << 20, [&]() -> std::string {
    try {
      img.SetFileName(file);
    } catch (const EJPEGException& e) {
      return std::string("EJPEGException: ") + e.what();
    }
    return "(decoded)";
  });
  ASSERT_TRUE(run.completed) << run.result;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(run.result.rfind("EJPEGException: " + c.message, 0), 0u) << run.result;
  EXPECT_EQ(PictureBytes(img), before);
  EXPECT_EQ(img.JPEGData(), c.jpeg);
  std::printf("%s: %s\n", c.name, run.result.c_str());
}

// The figures follow from the frames: 4000 x 4000 x 3 + 54 bytes is about 45.8 MiB, reported as
// 46, and 3000 x 3000 x 3 + 54 is 27000054. Two buffers of the latter size need about 51.5 MiB,
// more than the 40 allowed, so changing a frame size or the headroom can move the failure to
// another allocation.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfMemory,
    ::testing::Values(
        // With 40 MiB free: 48 MB of BMP output do not fit.
        MemoryCase{"bmp_output", ArithmeticFrame(false, 2, 4000, 4000), TNumOfColors::TrueColor, 40,
                   "Insufficient memory for the BMP output (46 MiB)"},
        // 26 MiB of output fit, but not 52 MiB of coefficients for 4:4:4:
        // the library's own out-of-memory error and text.
        MemoryCase{"library_buffers", ArithmeticFrame(true, 1, 3000, 3000), TNumOfColors::TrueColor,
                   40, "Insufficient memory (case 4)"},
        // The decode fits, the bitmap made beside its output does not.
        MemoryCase{"bitmap", ArithmeticFrame(false, 2, 3000, 3000), TNumOfColors::TrueColor, 40,
                   "Insufficient memory for the bitmap (27000054 bytes)"},
        // Beyond the decoder's bounds: refused before any of it is taken.
        MemoryCase{"beyond_the_bounds", ArithmeticFrame(false, 2, 8192, 62744), TNumOfColors::_256,
                   16,
                   "Image too large to decode: 8192 x 62744 pixels need 1474 MiB of working "
                   "memory, at most 512 MiB allowed"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
