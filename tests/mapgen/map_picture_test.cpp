// Checks of the generated map picture: its stored format, and what a person
// would otherwise check by eye.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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
  const Field fields[] = {{2, 4, 18024054},  {6, 2, 0},     {8, 2, 0},  {10, 4, 54}, {14, 4, 40},
                          {18, 4, 5006},     {22, 4, 1200}, {26, 2, 1}, {28, 2, 24}, {30, 4, 0},
                          {34, 4, 18024000}, {38, 4, 0},    {42, 4, 0}, {46, 4, 0},  {50, 4, 0}};
  for (const Field& f : fields)
    EXPECT_EQ(f.size == 4 ? Le32(b, f.offset) : Le16(b, f.offset), f.value)
        << "offset " << f.offset;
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
    for (int x : {0, 1, 2, 3, 4, 5, 4998, 4999, 5000})
      ASSERT_LT(Luma(Px(x, y)), 60) << x << "," << y;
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
  std::printf("seam: cloud tone left of the join %.1f, right of it %.1f\n", luma(right),
              luma(left));
  EXPECT_LT(std::fabs(luma(left) - luma(right)), 12);
  for (const double* side : {left, right}) EXPECT_GT(side[2], side[0]);  // blue-grey cloud, not map
  for (int y0 = 0; y0 < H; y0 += 200) {
    if (band_mean(6, 40, y0, y0 + 199, left) < 1000 ||
        band_mean(4962, 4997, y0, y0 + 199, right) < 1000)
      continue;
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
  std::printf("seam: mean step across the join %.1f, within the clouds %.1f (%d rows)\n",
              join / rows, inside / rows, rows);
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
    std::printf("face %2d  %s hands  reach %6.1f  disc luma %5.1f  contrast %4.1f:1\n", i + 1,
                white ? "white" : "black", r, luma / n, ratio);
    EXPECT_GE(ratio, white ? 4.5 : 7.0) << "face " << i + 1;
  }
}

// ---------------------------------------------------------------- twice the size

constexpr int W2 = 2 * W, H2 = 2 * H;

class MapPicture2x : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    one_ = new std::vector<uint8_t>(ReadBytes(HORALUX_MAP_BMP));
    two_ = new std::vector<uint8_t>(ReadBytes(HORALUX_MAP_2X_BMP));
  }
  static void TearDownTestSuite() {
    delete one_;
    delete two_;
    one_ = two_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(one_->size(), 18024054u) << HORALUX_MAP_BMP;
    ASSERT_EQ(two_->size(), 54u + 2400u * 30036u) << HORALUX_MAP_2X_BMP;
  }
  static Rgb8 One(int x, int y) { return PixelAt(*one_, W, H, x, y); }
  static Rgb8 Two(int x, int y) { return PixelAt(*two_, W2, H2, x, y); }
  // Pixel (x, y) of the 2x picture halved: the mean of its 2 x 2 pixels.
  static void Halved(int x, int y, double out[3]) {
    out[0] = out[1] = out[2] = 0;
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        Rgb8 c = Two(2 * x + dx, 2 * y + dy);
        out[0] += c.r / 4.0;
        out[1] += c.g / 4.0;
        out[2] += c.b / 4.0;
      }
  }
  static std::vector<uint8_t>* one_;
  static std::vector<uint8_t>* two_;
};
std::vector<uint8_t>* MapPicture2x::one_ = nullptr;
std::vector<uint8_t>* MapPicture2x::two_ = nullptr;

TEST_F(MapPicture2x, IsA24BitBmpOfTwiceTheSize) {
  const auto& b = *two_;
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le32(b, 2), b.size());
  EXPECT_EQ(Le32(b, 10), 54u);
  EXPECT_EQ(Le32(b, 18), uint32_t(W2));
  EXPECT_EQ(Le32(b, 22), uint32_t(H2));
  EXPECT_EQ(Le16(b, 28), 24);
  EXPECT_EQ(Le32(b, 30), 0u);
}

// Halved, the 2x picture is the 1x one. Its grain and stipple are finer
// (their own random dots at 2x), hatching falls on other pixels and
// lettering is hinted at its size; over windows of 4 x 4 units the mean luma
// stays close. A layer missing (a name, a ship, the edge rules) shows as a
// window far off; one drawn a unit off (a line of the graticule) as many
// more windows a little off. As drawn here: worst 42, about 10,200 windows
// over 12; the graticule a unit off makes 13,600, a missing ship 90.
TEST_F(MapPicture2x, HalvedShowsTheSameMapInEveryWindow) {
  // Summed-area tables of the luma of both, at 1x.
  std::vector<double> one((W + 1) * size_t(H + 1), 0), two((W + 1) * size_t(H + 1), 0);
  auto at = [](int x, int y) { return size_t(y) * (W + 1) + size_t(x); };
  double total = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double h[3];
      Halved(x, y, h);
      Rgb8 c = One(x, y);
      for (int i = 0; i < 3; ++i) {
        const double e = h[i] - (i == 0 ? c.r : i == 1 ? c.g : c.b);
        total += e * e;
      }
      one[at(x + 1, y + 1)] = Luma(c) + one[at(x, y + 1)] + one[at(x + 1, y)] - one[at(x, y)];
      two[at(x + 1, y + 1)] = 0.299 * h[0] + 0.587 * h[1] + 0.114 * h[2] + two[at(x, y + 1)] +
                              two[at(x + 1, y)] - two[at(x, y)];
    }
  constexpr int kWindow = 4;
  auto mean = [&](const std::vector<double>& t, int x, int y) {
    return (t[at(x + kWindow, y + kWindow)] - t[at(x, y + kWindow)] - t[at(x + kWindow, y)] +
            t[at(x, y)]) /
           (kWindow * kWindow);
  };
  double worst = 0;
  int worst_x = 0, worst_y = 0, over = 0;
  for (int y = 0; y + kWindow <= H; ++y)
    for (int x = 0; x + kWindow <= W; ++x) {
      const double d = std::fabs(mean(one, x, y) - mean(two, x, y));
      if (d > 12) ++over;
      if (d > worst) {
        worst = d;
        worst_x = x;
        worst_y = y;
      }
    }
  const double psnr = 10 * std::log10(255.0 * 255.0 / (total / (3.0 * W * H)));
  std::printf(
      "2x halved against 1x: %.1f dB; windows of 4 x 4 units: worst at %d,%d differs by %.1f, %d "
      "by more than 12\n",
      psnr, worst_x, worst_y, worst, over);
  EXPECT_GT(psnr, 30.0);
  EXPECT_LT(worst, 60.0) << "window at " << worst_x << "," << worst_y;
  EXPECT_LT(over, 12000);
}

// Drawn at 2x, not enlarged: inside each 2 x 2 block (the pixels of one
// unit) the 2x picture changes across the edges of lettering, dial rings,
// hatching, clouds and coasts, and in its grain, much more than the 1x
// picture enlarged (bilinear) does; a layer scaled up from 1x would be no
// sharper than that enlargement, and one whose pixels were repeated would
// not change inside a block at all. As drawn here the ratio is 1.4 to 2.8;
// the clouds repeated from 1x give 0.6.
TEST_F(MapPicture2x, IsSharperThanThe1xPictureEnlarged) {
  // Luma of the 1x picture enlarged to 2x, bilinear between pixel centres.
  auto enlarged = [](int x, int y) {
    double fx = (x + 0.5) / 2 - 0.5, fy = (y + 0.5) / 2 - 0.5;
    int x0 = std::clamp(int(std::floor(fx)), 0, W - 2),
        y0 = std::clamp(int(std::floor(fy)), 0, H - 2);
    double ax = std::clamp(fx - x0, 0.0, 1.0), ay = std::clamp(fy - y0, 0.0, 1.0);
    double top = (1 - ax) * Luma(One(x0, y0)) + ax * Luma(One(x0 + 1, y0));
    double bottom = (1 - ax) * Luma(One(x0, y0 + 1)) + ax * Luma(One(x0 + 1, y0 + 1));
    return (1 - ay) * top + ay * bottom;
  };
  // Mean step between the pixels of each block, across and down.
  auto steps = [](auto&& luma, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; y += 2)
      for (int x = x0; x < x0 + w; x += 2)
        sum += std::fabs(luma(x + 1, y) - luma(x, y)) + std::fabs(luma(x, y + 1) - luma(x, y)) +
               std::fabs(luma(x + 1, y + 1) - luma(x, y + 1)) +
               std::fabs(luma(x + 1, y + 1) - luma(x + 1, y));
    return sum / (double(w) * h);
  };
  struct Region {
    const char* what;
    int x, y, w, h;  // units
  };
  const Region regions[] = {
      {"lettering AMERICA", 1330, 150, 340, 55},
      {"cartouche lettering", 400, 50, 300, 90},
      {"enamel dial, face 4", 200, 850, 95, 95},
      {"skeleton dial, face 7", 900, 270, 340, 340},
      {"numerals over the map, face 22", 3860, 280, 560, 560},
      {"hatched land", 2900, 150, 200, 120},
      {"clouds", 20, 20, 250, 250},
      {"sea and coast", 1150, 850, 200, 100},
      {"edge rule", 0, 400, 20, 200},
  };
  for (const Region& r : regions) {
    const double sharp =
        steps([](int x, int y) { return Luma(Two(x, y)); }, 2 * r.x, 2 * r.y, 2 * r.w, 2 * r.h);
    const double soft = steps(enlarged, 2 * r.x, 2 * r.y, 2 * r.w, 2 * r.h);
    std::printf("%-32s mean step 2x %5.2f, 1x enlarged %5.2f: %.2f times\n", r.what, sharp, soft,
                sharp / soft);
    EXPECT_GT(sharp, 1.3 * soft) << r.what;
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
  std::string cmd =
      std::string("'") + MAPGEN_EXE + "' --out '" + out + "' --data '" + HORALUX_ATLAS_DIR + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::vector<uint8_t> again = ReadBytes(out), built = ReadBytes(HORALUX_MAP_BMP);
  std::remove(out.c_str());
  ASSERT_EQ(again.size(), built.size());
  EXPECT_TRUE(again == built) << "a second run differs from " << HORALUX_MAP_BMP;
}

TEST(MapGenerator, FailsClearlyWithoutData) {
  std::string out = testing::TempDir() + "mapgen-none-" + std::to_string(getpid()) + ".bmp";
  std::string cmd =
      std::string("'") + MAPGEN_EXE + "' --out '" + out + "' --data /nonexistent 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_NE(std::system((std::string("'") + MAPGEN_EXE + "' 2>/dev/null").c_str()), 0);
  // Only the two sizes the saver carries.
  EXPECT_NE(std::system((std::string("'") + MAPGEN_EXE + "' --out '" + out + "' --data '" +
                         HORALUX_ATLAS_DIR + "' --scale 3 2>/dev/null")
                            .c_str()),
            0);
  EXPECT_TRUE(ReadBytes(out).empty());
}

}  // namespace
