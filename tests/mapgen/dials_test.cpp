/*
 * Checks the laid-out dials against the clock face table, as geometry and as a match between dial
 * style and hand colour. LayoutDials supplies the centres and radii, while StyleOfFace is asked
 * separately by face number. Face numbers start at 1, so the table is indexed with the number less
 * one.
 */
#include "mapgen/dials.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "display/clock_faces.h"

namespace mapgen {

namespace {

TEST(DialLayout, EveryDialCoversItsReachAndStaysClearOfEdgesAndNeighbours) {
  std::vector<Dial> dials = LayoutDials(kMapWidth, kMapHeight);
  ASSERT_EQ(dials.size(), size_t(kClockFaceCount));
  for (const Dial& d : dials) {
    const TClockFace& f = ClockFaces[size_t(d.face - 1)];
    EXPECT_EQ(d.cx, f.CenterX);
    EXPECT_EQ(d.cy, f.CenterY);
    EXPECT_GE(d.radius, FaceReach(f)) << "face " << d.face;
    // Clear of the left rule (x 0..5) and the right one (up to x 5000).
    EXPECT_GE(d.cx - d.radius, 6.0) << "face " << d.face;
    // One pixel short of the right rule, whose dark columns start at x 4998.
    EXPECT_LE(d.cx + d.radius, 4997.0) << "face " << d.face;
    EXPECT_GE(d.cy - d.radius, 0.0) << "face " << d.face;
    EXPECT_LE(d.cy + d.radius, double(kMapHeight)) << "face " << d.face;
    for (const Dial& o : dials) {
      // Takes each pair once and skips the dial itself, whose distance of 0 would fail.
      if (o.face <= d.face) continue;
      EXPECT_GT(std::hypot(d.cx - o.cx, d.cy - o.cy), d.radius + o.radius)
          << d.face << " and " << o.face;
    }
  }
}

TEST(DialStyles, AllStylesAppearAndLightDialsGoUnderBlackHands) {
  std::set<DialStyle> seen;
  for (int face = 1; face <= kClockFaceCount; ++face) {
    DialStyle s = StyleOfFace(face);
    seen.insert(s);
    EXPECT_EQ(IsLightStyle(s), ClockFaces[size_t(face - 1)].HandColor == kBlack) << "face " << face;
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(StyleOfFace(16), DialStyle::kFreeNumerals);
  EXPECT_EQ(StyleOfFace(22), DialStyle::kFreeNumerals);
  EXPECT_THROW(StyleOfFace(0), std::out_of_range);
  EXPECT_THROW(StyleOfFace(26), std::out_of_range);
}

}  // namespace

}  // namespace mapgen
