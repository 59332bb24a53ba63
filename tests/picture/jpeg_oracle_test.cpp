// Our decoder against Debian's djpeg: with the switches in the order the
// options are applied, djpeg -bmp writes the same BMP file, byte for byte.
// Where the control deliberately differs (warnings are fatal, four
// components are refused) the test expects the control's behaviour.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "picture/bmp_view.h"
#include "picture/jpeg_bmp.h"
#include "picture/jpeg_maker.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- fixtures

fs::path& WorkDir() {
  // The static local runs the lambda once, on the first call. Later calls get the same path, so
  // the fixtures and tool outputs of one test process share one directory.
  static fs::path dir = [] {
    std::string tmpl = (fs::temp_directory_path() / "horalux-jpeg-XXXXXX").string();
    // mkdtemp writes the generated name over the six X characters in place, so it needs the
    // string's own writable buffer, and tmpl holds the real path afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return fs::path(tmpl);
  }();
  return dir;
}

// TearDown runs once after the last test. WorkDir() creates the directory if no test has asked for
// it yet, so the call has something to remove either way.
class CleanUp : public ::testing::Environment {
 public:
  void TearDown() override { fs::remove_all(WorkDir()); }
};
// The initialiser registers the environment before main starts. GoogleTest takes ownership of the
// object and deletes it itself, so the pointer kept here must not be deleted.
const auto* const kCleanUp = ::testing::AddGlobalTestEnvironment(new CleanUp);

// Left at their defaults, hs and vs give 2x2 sampling, which is 4:2:0. Pass 1, 1 for grey or
// four-component recipes, as the callers below do.
JpegRecipe Recipe(int w, int h, int hs = 2, int vs = 2) {
  JpegRecipe s;
  s.width = w;
  s.height = h;
  s.hSampling = hs;
  s.vSampling = vs;
  return s;
}

// One input picture. With a maker, FixturePath writes the bytes to the work directory. Without
// one, the fixture's name is itself the file name in the test image directory.
struct Fixture {
  std::function<Bytes()> make;  // empty: a file of libjpeg-turbo's test images
  // Tells the oracle test to expect a refusal from our decoder even where djpeg succeeds.
  bool fourComponents = false;
};

// Maps fixture names to makers. Building the map encodes nothing, as a maker runs only when
// FixturePath first needs the file. Each name also becomes part of file names and test names, so
// it must suit both.
const std::map<std::string, Fixture>& Fixtures() {
  static const std::map<std::string, Fixture> all = [] {
    std::map<std::string, Fixture> m;
    auto add = [&m](const std::string& name, std::function<Bytes()> make, bool four = false) {
      m[name] = Fixture{std::move(make), four};
    };
    // The inner lambda holds its own copy of the recipe. That is why grey can be made progressive
    // further down and added again without changing the "grey" entry already in the map.
    auto recipe = [](JpegRecipe s) { return [s] { return MakeJpeg(s); }; };
    add("colour_420", recipe(Recipe(45, 31)));
    add("colour_444", recipe(Recipe(37, 23, 1, 1)));
    add("colour_422", recipe(Recipe(50, 20, 2, 1)));
    JpegRecipe grey = Recipe(29, 17, 1, 1);
    grey.components = 1;
    add("grey", recipe(grey));
    JpegRecipe progressive = Recipe(41, 27);
    progressive.progressive = true;
    add("progressive", recipe(progressive));
    grey.progressive = true;
    add("progressive_grey", recipe(grey));
    JpegRecipe restart = Recipe(64, 40);
    restart.restartRows = 1;
    add("restart_every_row", recipe(restart));
    JpegRecipe arith = Recipe(40, 30);
    arith.arithmetic = true;
    add("arithmetic", recipe(arith));
    JpegRecipe comments = Recipe(30, 20);
    comments.comments = {"hello", std::string(3000, 'c')};
    add("comments", recipe(comments));
    JpegRecipe dpi = Recipe(24, 16);
    dpi.densityUnit = 1;
    dpi.xDensity = dpi.yDensity = 72;
    add("dpi_72", recipe(dpi));
    JpegRecipe dpcm = Recipe(24, 16);
    dpcm.densityUnit = 2;
    dpcm.xDensity = dpcm.yDensity = 28;
    add("dpcm_28", recipe(dpcm));
    // Three pixels take 9 bytes in 24-bit colour, and BMP pads each row to a multiple of four,
    // here 12. A mistake in the padding would show up in the comparison.
    add("three_wide", recipe(Recipe(3, 19)));
    add("one_pixel", recipe(Recipe(1, 1)));
    add("many_colours", recipe(Recipe(301, 203)));
    JpegRecipe cmyk = Recipe(26, 14, 1, 1);
    cmyk.components = 4;
    add("cmyk", recipe(cmyk), true);
    add("truncated", [] {
      Bytes j = MakeJpeg(Recipe(45, 31));
      // Multiplying before dividing keeps the integer result close to 60 percent: 1000 bytes give
      // 600. The cut drops the end-of-image marker along with the rest of the scan data.
      return Truncated(j, j.size() * 6 / 10);
    });
    add("bytes_before_eoi", [] {
      // None of the five bytes is 0xFF, so they cannot be read as a marker and stand as surplus
      // data after the scan.
      return InsertBeforeEoi(MakeJpeg(Recipe(45, 31)), {0, 1, 2, 3, 4});
    });
    add("comment_past_end", [] {
      // FF FE opens a comment segment, and 7F 00 gives its length as 32512, which counts the two
      // length bytes. So small a picture is shorter than that, so the comment claims more bytes
      // than the file has.
      return InsertAfterSoi(MakeJpeg(Recipe(45, 31)), {0xFF, 0xFE, 0x7F, 0x00});
    });
    // A null maker leaves the std::function empty. These names carry their extension because
    // FixturePath adds ".jpg" only to generated files.
    for (const char* f : {"testorig.jpg", "testimgint.jpg", "testimgari.jpg", "testorig12.jpg"})
      add(f, nullptr);
    return m;
  }();
  return all;
}

// The names come in the map's sorted order. Listing them writes no files, so it can be done while
// the tests are still being registered.
std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& [name, f] : Fixtures()) names.push_back(name);
  return names;
}

// The file on disk, made on first use.
std::string FixturePath(const std::string& name) {
  // A name that is not in the map makes at() throw, so a misspelt fixture fails the test that asks
  // for it.
  const Fixture& f = Fixtures().at(name);
  if (!f.make) return std::string(HORALUX_JPEG_TESTIMAGES) + "/" + name;
  const fs::path path = WorkDir() / (name + ".jpg");
  // A file already there is reused, so the tests of one process that share a fixture read the same
  // bytes and the encoder runs once for it.
  if (!fs::exists(path)) WriteFile(path.string(), f.make());
  return path.string();
}

// ---------------------------------------------------------------- options

struct OptionSet {
  // Ends up in GoogleTest test names, partly without any clean-up, so use only letters, digits and
  // underscores and keep it unique in the table.
  const char* name;
  DecodeOptions options;
};

// Sets every option listed here, whatever DecodeOptions has as its defaults. The scale numbers are
// narrowed to uint8_t and so must lie within 0 to 255.
DecodeOptions Make(TNumOfColors n, TDCTMethod d, TDither t, bool fast = false, bool grey = false,
                   bool nosmooth = false, bool onepass = false, int scaleNum = 1,
                   int scaleDenom = 1) {
  DecodeOptions o;
  o.ScaleNum = uint8_t(scaleNum);
  o.ScaleDenom = uint8_t(scaleDenom);
  o.NumOfColors = n;
  o.DCTMethod = d;
  o.Dither = t;
  o.FastProcessing = fast;
  o.GrayScale = grey;
  o.NoSmooth = nosmooth;
  o.OnePass = onepass;
  return o;
}

using N = TNumOfColors;
using D = TDCTMethod;
using T = TDither;

// Shared by the decoder tests and the command line tool tests, so a new entry extends both. The
// first entry is a plain DecodeOptions and follows its defaults if they change.
const std::vector<OptionSet>& OptionSets() {
  static const std::vector<OptionSet> sets = {
      {"control_defaults", {}},
      {"true_colour", Make(N::TrueColor, D::Integ, T::FS)},
      {"true_colour_grey", Make(N::TrueColor, D::Integ, T::FS, false, true)},
      {"grey_256", Make(N::_256, D::Integ, T::FS, false, true)},
      {"grey_16_ordered", Make(N::_16, D::Integ, T::Ordered, false, true)},
      {"colours_16", Make(N::_16, D::Integ, T::FS)},
      {"colours_16_ordered", Make(N::_16, D::Integ, T::Ordered)},
      {"colours_16_none", Make(N::_16, D::Integ, T::None)},
      {"colours_256_none", Make(N::_256, D::Integ, T::None)},
      {"colours_256_ordered", Make(N::_256, D::Integ, T::Ordered)},
      {"one_pass", Make(N::_256, D::Integ, T::FS, false, false, false, true)},
      {"map_values", Make(N::TrueColor, D::Integ, T::FS, true)},
      {"fast_256", Make(N::_256, D::Integ, T::FS, true)},
      {"fast_16_float", Make(N::_16, D::FloatingPoint, T::None, true)},
      {"fast_dct", Make(N::TrueColor, D::FastInteg, T::FS)},
      {"float_dct", Make(N::TrueColor, D::FloatingPoint, T::FS)},
      {"no_smooth", Make(N::TrueColor, D::Integ, T::FS, false, false, true)},
      {"no_smooth_16", Make(N::_16, D::Integ, T::FS, false, false, true)},
      {"scale_13_8", Make(N::TrueColor, D::Integ, T::FS, false, false, false, false, 13, 8)},
      {"scale_3_8_256", Make(N::_256, D::Integ, T::FS, false, false, false, false, 3, 8)},
      {"scale_2_3_fast_grey", Make(N::TrueColor, D::Integ, T::FS, true, true, false, false, 2, 3)},
  };
  return sets;
}

// GoogleTest finds this when it prints a failing test's parameter and shows the set's name instead
// of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const OptionSet& o) { return os << o.name; }

// djpeg's switches for the options, in the order they are applied.
std::string DjpegSwitches(const DecodeOptions& o) {
  // djpeg handles its switches from left to right, and -fast sets the DCT method, dithering,
  // smoothing and passes itself. Placed after -dct and -dither, it overrides them: "fast_16_float"
  // asks for float and no dithering, yet djpeg ends up with its fast DCT and ordered dithering.
  // Moving -fast forward would change the reference picture.
  std::string s;
  // True colour adds no switch, since djpeg reduces the colours only when told to.
  if (o.NumOfColors == N::_16) s += " -colors 16";
  if (o.NumOfColors == N::_256) s += " -colors 256";
  s += o.DCTMethod == D::Integ       ? " -dct int"
       : o.DCTMethod == D::FastInteg ? " -dct fast"
                                     : " -dct float";
  s += o.Dither == T::FS     ? " -dither fs"
       : o.Dither == T::None ? " -dither none"
                             : " -dither ordered";
  if (o.FastProcessing) s += " -fast";
  if (o.GrayScale) s += " -grayscale";
  if (o.NoSmooth) s += " -nosmooth";
  if (o.OnePass) s += " -onepass";
  if (o.ScaleNum != 1 || o.ScaleDenom != 1)
    s += " -scale " + std::to_string(o.ScaleNum) + "/" + std::to_string(o.ScaleDenom);
  return s;
}

// Colours, DCT and dithering are spelled out in every case, true colour included, so these choices
// do not rest on the tool's defaults. Those defaults have a test of their own, Jpeg2bmpDefaults.
std::string Jpeg2bmpSwitches(const DecodeOptions& o) {
  std::string s;
  s += o.NumOfColors == N::_16    ? " --colors 16"
       : o.NumOfColors == N::_256 ? " --colors 256"
                                  : " --colors true";
  s += o.DCTMethod == D::Integ       ? " --dct int"
       : o.DCTMethod == D::FastInteg ? " --dct fast"
                                     : " --dct float";
  s += o.Dither == T::FS     ? " --dither fs"
       : o.Dither == T::None ? " --dither none"
                             : " --dither ordered";
  if (o.FastProcessing) s += " --fast";
  if (o.GrayScale) s += " --grayscale";
  if (o.NoSmooth) s += " --nosmooth";
  if (o.OnePass) s += " --onepass";
  if (o.ScaleNum != 1 || o.ScaleDenom != 1)
    s += " --scale " + std::to_string(o.ScaleNum) + "/" + std::to_string(o.ScaleDenom);
  return s;
}

struct ToolRun {
  // It is -1 if the shell did not exit normally. A program the shell cannot find gives 127.
  int status;           // exit code
  Bytes output;         // the BMP written, if any
  // The underscore is needed because stderr is a macro of the C library.
  std::string stderr_;  // first line
};

// Runs a program through the shell and collects what it left behind. The arguments are appended as
// they are, so they must begin with a space, and the paths in them must hold no spaces or shell
// characters. `out` has to be the same file that the arguments tell the program to write.
ToolRun RunTool(const std::string& program, const std::string& args, const std::string& out) {
  const std::string err = out + ".err";
  // Several tests use one output path again and again. Without the removal, a run that writes
  // nothing would seem to have produced the previous run's picture. A missing file is no error
  // here.
  fs::remove(out);
  const std::string cmd = program + args + " 2>" + err;
  const int raw = std::system(cmd.c_str());
  ToolRun r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  if (fs::exists(out)) r.output = ReadFile(out);
  // The shell creates this file for the redirection even if the program prints nothing, so the
  // read finds it after a silent run too.
  const Bytes e = ReadFile(err);
  r.stderr_.assign(e.begin(), e.end());
  // If there is no newline, find returns npos and substr keeps the whole text.
  r.stderr_ = r.stderr_.substr(0, r.stderr_.find('\n'));
  return r;
}

ToolRun Djpeg(const std::string& in, const DecodeOptions& o, const std::string& out) {
  return RunTool(HORALUX_DJPEG, " -bmp" + DjpegSwitches(o) + " -outfile " + out + " " + in, out);
}

// Our result: the BMP bytes, or the error text.
struct Ours {
  bool ok = false;
  Bytes bmp;
  std::string error;
};

// Only JpegError counts as a refusal by the decoder. Anything else, such as an unreadable file,
// passes through and fails the test.
Ours DecodeFile(const std::string& path, const DecodeOptions& o) {
  const Bytes jpeg = ReadFile(path);
  Ours r;
  try {
    const jpegbmp::BmpBytes bmp = jpegbmp::DecodeToBmp(jpeg.data(), jpeg.size(), o);
    r.bmp.assign(bmp.begin(), bmp.end());
    r.ok = true;
  } catch (const jpegbmp::JpegError& e) {
    r.error = e.what();
  }
  return r;
}

// Where two BMP files first differ, in words.
std::string FirstDifference(const Bytes& a, const Bytes& b) {
  // Comparing the sizes first lets the loop below index both files with one counter.
  if (a.size() != b.size())
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) {
      // The file header takes 14 bytes and the info header 40, together 54. A table of 256
      // four-byte entries then ends at 54 + 1024 = 1078. The label goes by offset and file size
      // alone and does not read the bit depth.
      const std::string part = i < 54                        ? "header"
                               : i < 1078 && a.size() > 1078 ? "colour table"
                                                             : "pixels";
      return "byte " + std::to_string(i) + " (" + part + "): " + std::to_string(a[i]) + " vs " +
             std::to_string(b[i]);
    }
  return "";
}

// ---------------------------------------------------------------- the oracle

class AgainstDjpeg : public ::testing::TestWithParam<std::tuple<std::string, OptionSet>> {};

// djpeg's exit code picks the expectation: the same bytes after a success, the same message after
// an error or a warning, and a fixed refusal for four components.
TEST_P(AgainstDjpeg, SameBmpOrSameMessage) {
  const std::string& name = std::get<0>(GetParam());
  const DecodeOptions& o = std::get<1>(GetParam()).options;
  const std::string in = FixturePath(name);
  // The name leaves out the option set, so the sets of one fixture overwrite each other's file.
  // That works because RunTool has loaded the bytes into memory before it returns.
  const ToolRun djpeg = Djpeg(in, o, (WorkDir() / (name + "-djpeg.bmp")).string());
  const Ours ours = DecodeFile(in, o);

  if (djpeg.status == 0 && Fixtures().at(name).fourComponents) {
    // For true colour djpeg's BMP writer converts CMYK to RGB; the control's
    // output stage takes grey or RGB only. (Quantised, djpeg refuses too.)
    EXPECT_EQ(o.NumOfColors, N::TrueColor);
    EXPECT_FALSE(ours.ok);
    EXPECT_EQ(ours.error, "BMP output must be grayscale or RGB");
  } else if (djpeg.status == 0) {
    ASSERT_TRUE(ours.ok) << ours.error;
    // Comparing inside EXPECT_TRUE keeps the byte lists out of the failure report, which names the
    // first differing byte instead.
    EXPECT_TRUE(ours.bmp == djpeg.output) << FirstDifference(ours.bmp, djpeg.output);
  } else {
    // 1: an error; 2: djpeg went on after a warning, which the control
    // never does.
    ASSERT_TRUE(djpeg.status == 1 || djpeg.status == 2) << djpeg.status;
    EXPECT_FALSE(ours.ok);
    // RunTool keeps the first line only, so where djpeg prints several messages, ours must match
    // the first.
    EXPECT_EQ(ours.error, djpeg.stderr_);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, AgainstDjpeg,
                         ::testing::Combine(::testing::ValuesIn(FixtureNames()),
                                            ::testing::ValuesIn(OptionSets())),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so
                           // "testorig.jpg" with "one_pass" becomes "testorig_jpg_one_pass". Two
                           // fixtures that differ only in punctuation would clash.
                           std::string n =
                               std::get<0>(info.param) + "_" + std::get<1>(info.param).name;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// Every M/8 libjpeg scales to, in true colour as the display decodes its map:
// the BMP and the top-down picture both hold djpeg's pixels.
class ScaledAgainstDjpeg : public ::testing::TestWithParam<int> {};

TEST_P(ScaledAgainstDjpeg, BmpAndTopDownHoldDjpegsPixels) {
  const int m = GetParam();
  DecodeOptions o = Make(N::TrueColor, D::Integ, T::FS, false, false, false, false, m, 8);
  for (const char* name : {"testorig.jpg", "colour_444", "colour_420", "progressive", "grey",
                           "three_wide", "one_pixel"}) {
    // The test's parameter is just the scale, so this adds the fixture's name to any failure in
    // the loop.
    SCOPED_TRACE(name);
    const std::string in = FixturePath(name);
    const ToolRun djpeg = Djpeg(in, o, (WorkDir() / (std::string(name) + "-scaled.bmp")).string());
    // Both exit codes for trouble are ruled out, so only fixtures that decode without a warning
    // belong in this list.
    ASSERT_EQ(djpeg.status, 0) << djpeg.stderr_;
    const Ours ours = DecodeFile(in, o);
    ASSERT_TRUE(ours.ok) << ours.error;
    EXPECT_TRUE(ours.bmp == djpeg.output) << FirstDifference(ours.bmp, djpeg.output);

    const Bytes jpeg = ReadFile(in);
    // Decodes the same bytes a second time through the other entry point, whose rows are compared
    // below with those of djpeg's file.
    const jpegbmp::TopDownPicture p = jpegbmp::DecodeTopDown(jpeg.data(), jpeg.size(), o);
    const BmpView v(djpeg.output.data(), djpeg.output.size());
    ASSERT_EQ(int32_t(p.width), v.Width());
    ASSERT_EQ(int32_t(p.height), v.Height());
    for (uint32_t y = 0; y < p.height; ++y)
      for (uint32_t x = 0; x < p.width; ++x)
        for (int c = 0; c < 3; ++c) {
          // djpeg writes grey as 8-bit indices into a grey ramp.
          const uint8_t want = v.BitCount() == 24 ? v.Row(int(y))[3 * x + c] : v.Row(int(y))[x];
          // The top-down picture has three bytes per pixel even for grey, so there all three must
          // equal the one index from djpeg. With y = 2, x = 5 and c = 1 the byte is at 2 * stride
          // + 16. The first mismatch ends the test.
          ASSERT_EQ(p.pixels[y * p.stride + 3 * x + c], want) << x << "," << y;
        }
  }
}

// Range leaves out its upper end, so the scales run from 1/8 to 16/8, double size.
INSTANTIATE_TEST_SUITE_P(Eighths, ScaledAgainstDjpeg, ::testing::Range(1, 17),
                         [](const auto& info) {
                           return "scale_" + std::to_string(info.param) + "_8";
                         });

// The oracle must see real work: the fixtures decode, and warnings and errors
// do happen where expected.
TEST(AgainstDjpegFixtures, CoverSuccessWarningAndError) {
  // The oracle test accepts any matching refusal, so it could pass even if djpeg failed on every
  // file. These three fixtures pin one case of each exit code that it tells apart.
  const DecodeOptions o;
  EXPECT_EQ(Djpeg(FixturePath("testimgint.jpg"), o, (WorkDir() / "a.bmp").string()).status, 0);
  EXPECT_EQ(Djpeg(FixturePath("truncated"), o, (WorkDir() / "b.bmp").string()).status, 2);
  EXPECT_EQ(Djpeg(FixturePath("testorig12.jpg"), o, (WorkDir() / "c.bmp").string()).status, 1);
}

// ---------------------------------------------------------------- jpeg2bmp

class Jpeg2bmp : public ::testing::TestWithParam<OptionSet> {};

TEST_P(Jpeg2bmp, WritesWhatDjpegWrites) {
  const DecodeOptions& o = GetParam().options;
  for (const char* name : {"testorig.jpg", "grey"}) {
    const std::string in = FixturePath(name);
    const std::string out = (WorkDir() / "tool.bmp").string();
    // The tool takes the input, then the output, then the switches, and the leading space
    // separates them from the program's name.
    const ToolRun tool = RunTool(HORALUX_JPEG2BMP, " " + in + " " + out + Jpeg2bmpSwitches(o), out);
    ASSERT_EQ(tool.status, 0) << tool.stderr_;
    const ToolRun djpeg = Djpeg(in, o, (WorkDir() / "tool-djpeg.bmp").string());
    ASSERT_EQ(djpeg.status, 0);
    EXPECT_TRUE(tool.output == djpeg.output)
        << name << ": " << FirstDifference(tool.output, djpeg.output);
  }
}

// The name goes in unchanged here, without the replacement of characters done for the Files suite.
INSTANTIATE_TEST_SUITE_P(Switches, Jpeg2bmp, ::testing::ValuesIn(OptionSets()),
                         [](const auto& info) { return std::string(info.param.name); });

// The tool gets no switches, while djpeg gets those of a default DecodeOptions. The test fails if
// the tool's own defaults and the struct's drift apart.
TEST(Jpeg2bmpDefaults, AreTheControls) {
  const std::string in = FixturePath("testorig.jpg");
  const std::string out = (WorkDir() / "defaults.bmp").string();
  const ToolRun tool = RunTool(HORALUX_JPEG2BMP, " " + in + " " + out, out);
  ASSERT_EQ(tool.status, 0) << tool.stderr_;
  const ToolRun djpeg = Djpeg(in, DecodeOptions{}, (WorkDir() / "defaults-djpeg.bmp").string());
  EXPECT_TRUE(tool.output == djpeg.output);
}

TEST(Jpeg2bmpFailures, PrintTheTextAndExitOne) {
  const std::string out = (WorkDir() / "fail.bmp").string();
  // One scan more than the control decodes.
  JpegRecipe scans = Recipe(29, 17, 1, 1);
  scans.components = 1;
  scans.progressive = true;
  // MakeJpeg accepts a scan count like this only for progressive grey. Of the 301 scans, one is
  // the DC coefficient and 63 are AC bands of one coefficient each. The other 237 are refinements:
  // ten for each of the first 23 bands and seven for the next.
  scans.scans = 301;
  const std::string manyScans = (WorkDir() / "many-scans.jpg").string();
  WriteFile(manyScans, MakeJpeg(scans));
  // The arguments start with a space, as RunTool needs. The text is the first line of the error
  // output, so for the usage message only its opening line is checked.
  struct Case {
    std::string args;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{
           {" " + FixturePath("truncated") + " " + out, "Premature end of JPEG file"},
           {" " + FixturePath("cmyk") + " " + out + " --colors true",
            "BMP output must be grayscale or RGB"},
           {" /nonexistent/x.jpg " + out, "Cannot open file /nonexistent/x.jpg"},
           {" " + manyScans + " " + out,
            "Image has too many scans to decode: 29 x 17 pixels in more than 300 scans, at most "
            "300 allowed"},
           {" " + FixturePath("grey") + " " + out + " --dct slow", "jpeg2bmp: bad value for --dct"},
           {" " + FixturePath("grey") + " " + out + " --colors",
            "jpeg2bmp: bad value for --colors"},
           {" " + FixturePath("grey") + " " + out + " --sharpen",
            "jpeg2bmp: unknown option --sharpen"},
           {" " + FixturePath("grey") + " " + out + " --scale 0/8",
            "jpeg2bmp: bad value for --scale"},
           {" " + FixturePath("grey") + " " + out + " --scale 3",
            "jpeg2bmp: bad value for --scale"},
           {"", "usage: jpeg2bmp IN.jpg OUT.bmp [--colors 16|256|true] [--dct int|fast|float]"},
       }) {
    const ToolRun tool = RunTool(HORALUX_JPEG2BMP, c.args, out);
    EXPECT_EQ(tool.status, 1) << c.args;
    EXPECT_EQ(tool.stderr_, c.text) << c.args;
    // RunTool has removed any older file, so empty output means that the failed run left no
    // picture data at the output path.
    EXPECT_TRUE(tool.output.empty()) << c.args;
  }
}

}  // namespace
