// The oval projection, the distance transform and the world raster.
#include <gtest/gtest.h>

#include <cmath>

#include "display/clock_faces.h"
#include "mapgen/geography.h"
#include "mapgen/projection.h"

namespace mapgen {

namespace {

const Projection kProj = PictureProjection(kMapWidth, kMapHeight);

TEST(Projection, RoundTripsInsideTheOval) {
  const double points[][2] = {{0, 0}, {-120, 45}, {179, -10}, {-75.5, -60}, {30, 80}, {150, -85}};
  for (const auto& p : points) {
    Point xy = kProj.Forward(p[0], p[1]);
    double lon = 0, lat = 0;
    ASSERT_TRUE(kProj.Inverse(xy.x, xy.y, &lon, &lat)) << p[0] << "," << p[1];
    EXPECT_NEAR(lon, p[0], 1e-9);
    EXPECT_NEAR(lat, p[1], 1e-9);
    EXPECT_LT(kProj.Radius(xy.x, xy.y), 1.0);
  }
  double lon, lat;
  EXPECT_FALSE(kProj.Inverse(5, kMapHeight / 2.0, &lon, &lat));
}

TEST(Projection, RimIsTheAntimeridianAndStaysClearOfTheSideEdges) {
  for (double lat = -80; lat <= 80; lat += 20)
    for (double lon : {-180.0, 180.0})
      EXPECT_NEAR(kProj.Radius(kProj.Forward(lon, lat).x, kProj.Forward(lon, lat).y), 1.0, 1e-9);
  // The frame's outer edge leaves cloud at both ends, where the band's seam is.
  Point west = kProj.Forward(-180, 0), east = kProj.Forward(180, 0);
  EXPECT_GT(west.x - kFrameWidth, 40);
  EXPECT_LT(east.x + kFrameWidth, kMapWidth - 40);
  EXPECT_NEAR(west.x + east.x, kMapWidth, 1e-9);  // symmetric, so both ends look alike
  EXPECT_GT(kProj.Forward(0, 90).y - kFrameWidth, 0);
  EXPECT_LT(kProj.Forward(0, -90).y + kFrameWidth, kMapHeight);
}

TEST(Projection, LinesCrossingTheAntimeridianAreSplit) {
  Ring line = {{170, 10}, {179.5, 10}, {-179.5, 11}, {-170, 11}};
  auto pieces = ProjectLine(kProj, line, false);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_GT(pieces[0].back().x, kMapWidth / 2.0);
  EXPECT_LT(pieces[1].front().x, kMapWidth / 2.0);
  // A closed ring starting in the middle of a piece is joined into one.
  Ring ring = {{175, 0}, {180, 0}, {-180, 1}, {-175, 1}, {-180, 2}, {180, 2}, {175, 0}};
  EXPECT_EQ(ProjectLine(kProj, ring, true).size(), 2u);
}

TEST(DistanceTransform, IsEuclideanToTheNearestFeature) {
  const int w = 9, h = 7;
  std::vector<uint8_t> f(w * h, 0);
  f[2 * w + 1] = 1;  // (1, 2)
  f[6 * w + 8] = 1;  // (8, 6)
  std::vector<float> d = DistanceTransform(f, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double want = std::min(std::hypot(x - 1, y - 2), std::hypot(x - 8, y - 6));
      EXPECT_NEAR(d[size_t(y * w + x)], want, 1e-4) << x << "," << y;
    }
  std::vector<float> none = DistanceTransform(std::vector<uint8_t>(w * h, 0), w, h);
  EXPECT_GT(none[0], 1e6);
}

// The real coastlines land where a reader of the map expects them.
TEST(WorldRaster, ContinentsAndOceansAreInPlace) {
  World world = LoadWorld(HORALUX_ATLAS_DIR, 6);
  EXPECT_GT(world.countries.size(), 200u);
  EXPECT_FALSE(world.border_arcs.empty());
  Geography geo = Rasterize(world, kProj, kMapWidth, kMapHeight);
  struct Place {
    const char* name;
    double lon, lat;
    bool land;
  };
  const Place places[] = {
      {"Kansas", -98, 38, true},        {"Amazonia", -60, -5, true},
      {"Sahara", 10, 22, true},         {"Congo", 22, -2, true},
      {"Siberia", 100, 62, true},       {"Australia", 134, -25, true},
      {"mid-Atlantic", -35, 10, false}, {"Pacific", -140, 0, false},
      {"Indian Ocean", 75, -20, false}, {"Mediterranean", 18, 35, false},
      {"Tasman Sea", 160, -38, false},  {"Antarctica", 0, -80, true},
  };
  for (const Place& p : places) {
    Point xy = kProj.Forward(p.lon, p.lat);
    EXPECT_EQ(geo.IsLand(int(xy.x), int(xy.y)), p.land) << p.name;
  }
  // Americas left, Europe and Africa in the middle, Asia right.
  EXPECT_LT(kProj.Forward(-60, -5).x, kMapWidth / 2.0 - 400);
  EXPECT_GT(kProj.Forward(100, 62).x, kMapWidth / 2.0 + 400);
}

}  // namespace

}  // namespace mapgen
