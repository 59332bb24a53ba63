// Checks of the generated map picture: its stored format, and what a person
// would otherwise check by eye.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "display/clock_faces.h"
#include "mapgen/bmp_file.h"

namespace {

constexpr int W = 5006, H = 1200;

class MapPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bytes_ = new std::vector<uint8_t>(ReadBytes(HORALUX_MAP_BMP)); }
  static void TearDownTestSuite() {
    delete bytes_;
    bytes_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(bytes_->size(), 18024054u) << HORALUX_MAP_BMP; }
  static Rgb8 Px(int x, int y) { return PixelAt(*bytes_, W, H, x, y); }
  // Mean colour of a rectangle, both ends inclusive.
  static void Mean(int x0, int x1, int y0, int y1, double out[3]) {
    out[0] = out[1] = out[2] = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        Rgb8 c = Px(x, y);
        out[0] += c.r;
        out[1] += c.g;
        out[2] += c.b;
      }
    double n = double(x1 - x0 + 1) * (y1 - y0 + 1);
    for (int i = 0; i < 3; ++i) out[i] /= n;
  }
  static std::vector<uint8_t>* bytes_;
};
std::vector<uint8_t>* MapPicture::bytes_ = nullptr;

TEST_F(MapPicture, HeaderFieldsAreTheStoredOnes) {
  const auto& b = *bytes_;
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  struct Field {
    size_t offset, size;
    uint32_t value;
  };
  const Field fields[] = {{2, 4, 18024054}, {6, 2, 0},  {8, 2, 0},  {10, 4, 54},       {14, 4, 40},
                          {18, 4, 5006},    {22, 4, 1200}, {26, 2, 1}, {28, 2, 24},     {30, 4, 0},
                          {34, 4, 18024000}, {38, 4, 0},   {42, 4, 0}, {46, 4, 0},      {50, 4, 0}};
  for (const Field& f : fields) EXPECT_EQ(f.size == 4 ? Le32(b, f.offset) : Le16(b, f.offset), f.value) << "offset " << f.offset;
}

TEST_F(MapPicture, EveryRowEndsInTwoZeroPaddingBytes) {
  for (int row = 0; row < H; ++row) {
    size_t end = 54 + size_t(row + 1) * 15020;
    ASSERT_EQ((*bytes_)[end - 2], 0) << "row " << row;
    ASSERT_EQ((*bytes_)[end - 1], 0) << "row " << row;
  }
}

TEST_F(MapPicture, DarkRulesRunDownTheLeftEdgeAndNearTheRightEdge) {
  // The top-left pixel is at byte 18,009,034 and the bottom-left one at 54;
  // both lie in the left rule.
  EXPECT_EQ(PixelAt(*bytes_, W, H, 0, 0).r, (*bytes_)[18009034 + 2]);
  EXPECT_EQ(PixelAt(*bytes_, W, H, 0, H - 1).b, (*bytes_)[54]);
  for (int y = 0; y < H; ++y) {
    for (int x : {0, 1, 2, 3, 4, 5, 4998, 4999, 5000}) ASSERT_LT(Luma(Px(x, y)), 60) << x << "," << y;
  }
  // Beside the rules lies cloud, clearly lighter on average.
  for (int x : {7, 4996, 5002}) {
    double sum = 0;
    for (int y = 0; y < H; ++y) sum += Luma(Px(x, y));
    EXPECT_GT(sum / H, 80) << "column " << x;
  }
}

// Where the band joins, the clouds left of the seam (x 4962..4997) and right
// of it (x 6..40) must look like one stretch of cloud. Dials near the edges
// (face 1 comes within 17 px of the left one) are left out of the comparison.
TEST_F(MapPicture, CloudsMatchAcrossTheSeam) {
  auto near_a_face = [](int x, int y) {
    for (const TClockFace& f : ClockFaces)
      if (std::hypot(x + 0.5 - f.CenterX, y + 0.5 - f.CenterY) < FaceReach(f) + 45) return true;
    return false;
  };
  auto band_mean = [&](int x0, int x1, int y0, int y1, double out[3]) {
    double n = 0;
    out[0] = out[1] = out[2] = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (near_a_face(x, y)) continue;
        Rgb8 c = Px(x, y);
        out[0] += c.r;
        out[1] += c.g;
        out[2] += c.b;
        ++n;
      }
    for (int i = 0; i < 3; ++i) out[i] /= std::max(n, 1.0);
    return n;
  };
  // Overall tone of the two sides, and of each 200-row band.
  double left[3], right[3];
  band_mean(6, 40, 0, H - 1, left);
  band_mean(4962, 4997, 0, H - 1, right);
  auto luma = [](const double* c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; };
  std::printf("seam: cloud tone left of the join %.1f, right of it %.1f\n", luma(right), luma(left));
  EXPECT_LT(std::fabs(luma(left) - luma(right)), 12);
  for (const double* side : {left, right}) EXPECT_GT(side[2], side[0]);  // blue-grey cloud, not map
  for (int y0 = 0; y0 < H; y0 += 200) {
    if (band_mean(6, 40, y0, y0 + 199, left) < 1000 || band_mean(4962, 4997, y0, y0 + 199, right) < 1000) continue;
    EXPECT_LT(std::fabs(luma(left) - luma(right)), 40) << "rows from " << y0;
  }
  // Right at the join, x 5005 lies next to x 6 across the left rule: the step
  // there must be no bigger than between any two cloud columns as far apart.
  double join = 0, inside = 0;
  int rows = 0;
  for (int y = 0; y < H; ++y) {
    if (near_a_face(6, y) || near_a_face(4990, y)) continue;
    join += std::fabs(Luma(Px(5005, y)) - Luma(Px(6, y)));
    inside += std::fabs(Luma(Px(4990, y)) - Luma(Px(4997, y)));
    ++rows;
  }
  ASSERT_GT(rows, 600);
  std::printf("seam: mean step across the join %.1f, within the clouds %.1f (%d rows)\n", join / rows, inside / rows, rows);
  EXPECT_LT(join / rows, 1.5 * inside / rows + 4);
}

TEST_F(MapPicture, AverageColourIsTheAntiqueTone) {
  double m[3];
  Mean(0, W - 1, 0, H - 1, m);
  std::printf("average colour: %.1f %.1f %.1f\n", m[0], m[1], m[2]);
  EXPECT_NEAR(m[0], 136, 10);
  EXPECT_NEAR(m[1], 120, 10);
  EXPECT_NEAR(m[2], 91, 10);
}

// Relative luminance of an sRGB colour given as 0..255 components.
double RelativeLuminance(double r, double g, double b) {
  auto lin = [](double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

// Hands painted later must be easy to read: white hands over a dark or
// smoked disc, black hands over a light one. Measured as the contrast ratio
// of the hand colour against the disc's mean colour, (L1 + 0.05) / (L2 + 0.05);
// thin hands need what thin text needs, 4.5:1 (7:1 for black ones, which
// undarkened map would already miss).
TEST_F(MapPicture, EveryFaceDiscContrastsWithItsHands) {
  for (int i = 0; i < kClockFaceCount; ++i) {
    const TClockFace& f = ClockFaces[size_t(i)];
    double r = FaceReach(f), sum[3] = {0, 0, 0}, luma = 0;
    int n = 0;
    for (int y = int(f.CenterY - r); y <= int(f.CenterY + r); ++y)
      for (int x = int(f.CenterX - r); x <= int(f.CenterX + r); ++x)
        if (std::hypot(x + 0.5 - f.CenterX, y + 0.5 - f.CenterY) <= r) {
          Rgb8 c = Px(x, y);
          sum[0] += c.r;
          sum[1] += c.g;
          sum[2] += c.b;
          luma += Luma(c);
          ++n;
        }
    double disc = RelativeLuminance(sum[0] / n, sum[1] / n, sum[2] / n);
    bool white = f.HandColor == kWhite;
    double ratio = white ? 1.05 / (disc + 0.05) : (disc + 0.05) / 0.05;
    std::printf("face %2d  %s hands  reach %6.1f  disc luma %5.1f  contrast %4.1f:1\n", i + 1, white ? "white" : "black",
                r, luma / n, ratio);
    EXPECT_GE(ratio, white ? 4.5 : 7.0) << "face " << i + 1;
  }
}

// MD5 of a file, through coreutils' md5sum.
std::string Md5Of(const std::string& path) {
  std::string cmd = "md5sum '" + path + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "";
  char digest[33] = {0};
  bool ok = std::fscanf(p, "%32s", digest) == 1;
  ok = pclose(p) == 0 && ok;
  return ok ? digest : "";
}

// Reshaping the generator must not change the picture. The reference is this
// picture as drawn with Debian's cairo, FreeType and EB Garamond; when a
// change to the drawing (or to those packages) is meant to change it, look at
// the new picture and update the digest.
TEST(MapGenerator, DrawsTheReferencePicture) {
  EXPECT_EQ(Md5Of(HORALUX_MAP_BMP), "2b1378caff20b53b225269764f9b3ec7") << HORALUX_MAP_BMP;
}

TEST(MapGenerator, DrawsTheSameBytesEveryRun) {
  std::string out = testing::TempDir() + "mapgen-again-" + std::to_string(getpid()) + ".bmp";
  std::string cmd = std::string("'") + MAPGEN_EXE + "' --out '" + out + "' --data '" + HORALUX_ATLAS_DIR + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::vector<uint8_t> again = ReadBytes(out), built = ReadBytes(HORALUX_MAP_BMP);
  std::remove(out.c_str());
  ASSERT_EQ(again.size(), built.size());
  EXPECT_TRUE(again == built) << "a second run differs from " << HORALUX_MAP_BMP;
}

TEST(MapGenerator, FailsClearlyWithoutData) {
  std::string out = testing::TempDir() + "mapgen-none-" + std::to_string(getpid()) + ".bmp";
  std::string cmd = std::string("'") + MAPGEN_EXE + "' --out '" + out + "' --data /nonexistent 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_NE(std::system((std::string("'") + MAPGEN_EXE + "' 2>/dev/null").c_str()), 0);
  EXPECT_TRUE(ReadBytes(out).empty());
}

}  // namespace
