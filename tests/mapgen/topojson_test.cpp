/*
 * Checks how TopoJSON text turns into arcs of points, stitched rings and per-country tints. The
 * two-square topology feeds the decoding, stitching and tinting tests, so a change to its arcs
 * must be carried into the points and arc lists they expect. The remaining tests parse small texts
 * of their own, and no state passes from one test to another.
 */
#include "mapgen/topojson.h"

#include <gtest/gtest.h>

#include "mapgen/geography.h"

namespace mapgen {

namespace {

// Two squares side by side sharing arc 1 (the middle edge); quantized with
// scale 0.5 and translate (-10, 20), positions delta-encoded.
const char* kTwoSquares = R"({
  "type": "Topology",
  "transform": {"scale": [0.5, 0.5], "translate": [-10, 20]},
  "objects": {
    "countries": {"type": "GeometryCollection", "geometries": [
      {"type": "Polygon", "id": "1", "properties": {"name": "West"}, "arcs": [[0, 1]]},
      {"type": "MultiPolygon", "id": 2, "properties": {"name": "East"}, "arcs": [[[2, -2]], [[3]]]},
      {"type": null}
    ]}
  },
  "arcs": [
    [[2, 0], [-2, 0], [0, 2], [2, 0]],
    [[2, 2], [0, -2]],
    [[2, 2], [2, 0], [0, -2], [-2, 0]],
    [[10, 10], [1, 0], [0, 1], [-1, -1]]
  ]
})";

TEST(TopoJson, DecodesDeltasAndTransform) {
  Topology t = ParseTopology(kTwoSquares);
  ASSERT_EQ(t.arcs.size(), 4u);
  // The size checks are ASSERTs because the loop below indexes four points without a bounds check.
  ASSERT_EQ(t.arcs[0].size(), 4u);
  // (2,0) -> (0,0) -> (0,2) -> (2,2) in quanta.
  const double want[4][2] = {{-9, 20}, {-10, 20}, {-10, 21}, {-9, 21}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(t.arcs[0][size_t(i)].lon, want[i][0]) << i;
    EXPECT_DOUBLE_EQ(t.arcs[0][size_t(i)].lat, want[i][1]) << i;
  }
}

TEST(TopoJson, StitchesRingsAndWalksNegativeArcsBackwards) {
  Topology t = ParseTopology(kTwoSquares);
  const auto& shapes = t.objects.at("countries");
  ASSERT_EQ(shapes.size(), 3u);  // the null geometry is kept, without area
  const Shape& west = shapes[0];
  EXPECT_EQ(west.id, "1");
  EXPECT_EQ(west.name, "West");
  ASSERT_EQ(west.polygons.size(), 1u);
  const Ring& w = west.polygons[0][0];
  // Arc 0 (4 points) then arc 1 (2 points) without repeating the joint.
  ASSERT_EQ(w.size(), 5u);
  EXPECT_DOUBLE_EQ(w.back().lon, -9);
  EXPECT_DOUBLE_EQ(w.back().lat, 20);

  const Shape& east = shapes[1];
  EXPECT_EQ(east.id, "2");
  ASSERT_EQ(east.polygons.size(), 2u);
  const Ring& e = east.polygons[0][0];
  // Arc 2 runs from (-9, 21) round to (-9, 20); ~1 is arc 1 walked backwards,
  // from (-9, 20) up to (-9, 21), which closes the ring at its start.
  ASSERT_EQ(e.size(), 5u);
  EXPECT_DOUBLE_EQ(e.front().lon, e.back().lon);
  EXPECT_DOUBLE_EQ(e.front().lat, e.back().lat);
  // The list holds plain arc indices without direction: -2 in the input is ~1 and is recorded as
  // 1, which is how East and West can be seen to share arc 1.
  EXPECT_EQ(east.arcs, (std::vector<int>{2, 1, 3}));
  EXPECT_TRUE(shapes[2].polygons.empty());
}

TEST(TopoJson, NeighboursGetDifferentTints) {
  Topology t = ParseTopology(kTwoSquares);
  // West and East have arc 1 in common, so they must differ even with 2 as the second argument.
  // The null geometry still gets an entry, which keeps tints and shapes index-aligned.
  std::vector<int> tint = TintCountries(t.objects.at("countries"), 2);
  ASSERT_EQ(tint.size(), 3u);
  EXPECT_NE(tint[0], tint[1]);
}

TEST(TopoJson, UnquantizedArcsAreAbsolute) {
  Topology t = ParseTopology(R"({"type":"Topology","objects":{},"arcs":[[[1.5,2.5],[3,4]]]})");
  ASSERT_EQ(t.arcs[0].size(), 2u);
  // Without a transform the points are not summed; delta decoding would give (4.5, 6.5) here.
  EXPECT_DOUBLE_EQ(t.arcs[0][1].lon, 3);
  EXPECT_DOUBLE_EQ(t.arcs[0][1].lat, 4);
}

TEST(TopoJson, MalformedInputThrows) {
  // The last two texts are valid JSON with arc references out of range: 5 into an empty list, and
  // -3, which is ~2, into a list of one.
  const char* bad[] = {
      "not json",
      R"({"type":"FeatureCollection"})",
      R"({"type":"Topology","objects":{"a":{"type":"Polygon","arcs":[[5]]}},"arcs":[]})",
      R"({"type":"Topology","objects":{"a":{"type":"Polygon","arcs":[[-3]]}},"arcs":[[[0,0],[1,1]]]})",
  };
  for (const char* text : bad) EXPECT_THROW(ParseTopology(text), std::runtime_error) << text;
  EXPECT_THROW(LoadTopology("/nonexistent/countries.json"), std::runtime_error);
}

}  // namespace

}  // namespace mapgen
