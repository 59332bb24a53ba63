// Hand geometry against the end points the dials have always shown.
#include "display/clock_hands.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Face numbers here count from 1, while ClockFaces is indexed from 0, so face 22 reads
// ClockFaces[21]. Zero or a number past the table would index outside it.
std::vector<HandStroke> FaceStrokes(int face, const TimeOfDay& t) {
  std::vector<HandStroke> out;
  AppendFaceStrokes(ClockFaces[face - 1], ComputeHandAngles(t), out);
  return out;
}

// Returns the first stroke of that kind, or null when the face draws none. The pointer leads into
// the caller's vector, so that vector must outlive it and must not grow meanwhile.
const HandStroke* FindStroke(const std::vector<HandStroke>& strokes, StrokeKind kind) {
  for (const HandStroke& s : strokes)
    if (s.Kind == kind) return &s;
  return nullptr;
}

struct EndPointCase {
  TimeOfDay time;
  int face;
  StrokeKind kind;
  HandPoint end;
};

using K = StrokeKind;
// Angles run clockwise from 12 and Y grows downwards, so an end is (CenterX + length x sin,
// CenterY - length x cos), rounded. Face 2 at 10:08:30, centre (617, 458): the minute hand stands
// at 8.5 x 6 = 51 degrees, and with length 100 it ends at 617 + 77.7 = 695 and 458 - 62.9 = 395.
// Tails point the opposite way.
const EndPointCase kEndPoints[] = {
    {{0, 0, 0}, 1, K::Hour, {201, 317}},
    {{0, 0, 0}, 1, K::Minute, {201, 237}},
    {{3, 0, 0}, 1, K::Hour, {301, 417}},
    {{3, 0, 0}, 1, K::Minute, {201, 237}},
    {{3, 0, 0}, 2, K::Hour, {687, 458}},
    {{3, 0, 0}, 2, K::HourTail, {607, 458}},
    {{3, 0, 0}, 2, K::Minute, {617, 358}},
    {{3, 0, 0}, 2, K::MinuteTail, {617, 468}},
    {{3, 0, 0}, 2, K::Second, {617, 358}},
    {{3, 0, 0}, 2, K::SecondTail, {617, 478}},
    {{10, 8, 30}, 2, K::Hour, {559, 419}},
    {{10, 8, 30}, 2, K::HourTail, {625, 464}},
    {{10, 8, 30}, 2, K::Minute, {695, 395}},
    {{10, 8, 30}, 2, K::MinuteTail, {609, 464}},
    {{10, 8, 30}, 2, K::Second, {617, 558}},
    {{10, 8, 30}, 2, K::SecondTail, {617, 438}},
    {{10, 8, 30}, 22, K::Hour, {4016, 471}},
    {{10, 8, 30}, 22, K::HourTail, {4181, 583}},
    {{10, 8, 30}, 22, K::Minute, {4334, 397}},
    {{10, 8, 30}, 22, K::MinuteTail, {4101, 587}},
    {{10, 8, 30}, 22, K::Second, {4140, 805}},
    {{10, 8, 30}, 22, K::SecondTail, {4140, 525}},
    {{21, 45, 15}, 1, K::Hour, {109, 378}},
    {{21, 45, 15}, 1, K::Minute, {21, 412}},
    {{21, 45, 15}, 22, K::Hour, {4002, 496}},
    {{21, 45, 15}, 22, K::HourTail, {4186, 575}},
    {{21, 45, 15}, 22, K::Minute, {3890, 549}},
    {{21, 45, 15}, 22, K::MinuteTail, {4190, 556}},
    {{21, 45, 15}, 22, K::Second, {4390, 555}},
    {{21, 45, 15}, 22, K::SecondTail, {4110, 555}},
    // The hour hand overshoots its next mark at :59 and steps back.
    {{9, 59, 59}, 1, K::Hour, {115, 366}},
    {{10, 0, 0}, 1, K::Hour, {114, 367}},
    {{21, 59, 59}, 1, K::Hour, {115, 366}},
    {{22, 0, 0}, 1, K::Hour, {114, 367}},
};

TEST(ClockHands, EndPointsAreTheKnownPixels) {
  for (const EndPointCase& c : kEndPoints) {
    SCOPED_TRACE(testing::Message() << c.time.Hour << ":" << c.time.Minute << ":" << c.time.Second
                                    << " face " << c.face << " stroke " << int(c.kind));
    // Held in a local because s points into it; passing the call straight to FindStroke would
    // leave s dangling.
    const auto strokes = FaceStrokes(c.face, c.time);
    const HandStroke* s = FindStroke(strokes, c.kind);
    ASSERT_NE(s, nullptr);
    const TClockFace& f = ClockFaces[c.face - 1];
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(s->From, (HandPoint{f.CenterX, f.CenterY}));
    EXPECT_EQ(s->To.X, c.end.X);
    EXPECT_EQ(s->To.Y, c.end.Y);
  }
}

TEST(ClockHands, AfternoonHoursDrawLikeMorningHours) {
  for (int h = 0; h < 12; ++h)
    for (int m = 0; m < 60; ++m) {
      // ClockStrokes covers the whole table, so each pair compares the ends on every face at once.
      // The size check comes first so that pm[i] stays in range.
      const auto am = ClockStrokes({h, m, 17}), pm = ClockStrokes({h + 12, m, 17});
      ASSERT_EQ(am.size(), pm.size());
      for (size_t i = 0; i < am.size(); ++i)
        ASSERT_EQ(am[i].To, pm[i].To) << h << ":" << m << " stroke " << i;
    }
}

// kinds and widths run in parallel, one entry per stroke in drawing order, and must have equal
// length: only the size of kinds is checked before both are indexed.
struct FaceShapeCase {
  int face;
  std::vector<StrokeKind> kinds;
  std::vector<int> widths;
};

TEST(ClockHands, StrokesPerFaceInDrawingOrderWithTheirPens) {
  const FaceShapeCase cases[] = {
      {1, {K::Hour, K::Minute}, {8, 8}},
      {2,
       {K::Hour, K::HourTail, K::Minute, K::MinuteTail, K::Second, K::SecondTail},
       {4, 4, 4, 4, 2, 2}},
      {3, {K::Hour, K::Minute, K::Second, K::SecondTail}, {2, 2, 1, 1}},
      {4, {K::Hour, K::Minute, K::Second}, {2, 2, 1}},
      {5, {K::Hour, K::Minute, K::Second, K::SecondTail}, {6, 6, 3, 10}},
      {9, {K::Hour, K::HourTail, K::Minute, K::MinuteTail}, {4, 4, 4, 4}},
      {19, {K::Hour, K::HourTail, K::Minute, K::MinuteTail}, {1, 1, 1, 1}},
  };
  for (const FaceShapeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "face " << c.face);
    const auto strokes = FaceStrokes(c.face, {10, 8, 30});
    ASSERT_EQ(strokes.size(), c.kinds.size());
    for (size_t i = 0; i < strokes.size(); ++i) {
      EXPECT_EQ(strokes[i].Kind, c.kinds[i]) << i;
      EXPECT_EQ(strokes[i].Width, c.widths[i]) << i;
      EXPECT_EQ(strokes[i].Color, ClockFaces[c.face - 1].HandColor) << i;
    }
  }
}

TEST(ClockHands, OneTickDrawsEveryFaceInTableOrder) {
  // The total is the sum over all faces, so adding a face, a hand or a tail to the table changes
  // it.
  const auto strokes = ClockStrokes({4, 20, 0});
  EXPECT_EQ(strokes.size(), 109u);
  int face = 0;
  // Walks strokes and table together: a stroke with another centre than the current face's moves
  // on by exactly one face. A face without strokes, or one out of order, then fails the centre
  // check below. Neighbouring faces must have different centres for the step to be noticed.
  for (size_t i = 0; i < strokes.size(); ++i) {
    const TClockFace& f = ClockFaces[face];
    if (strokes[i].From != HandPoint{f.CenterX, f.CenterY}) ++face;
    // Stops the test before the next line could read past the table.
    ASSERT_LT(face, kClockFaceCount) << "stroke " << i;
    EXPECT_EQ(strokes[i].From, (HandPoint{ClockFaces[face].CenterX, ClockFaces[face].CenterY}));
  }
  EXPECT_EQ(face, kClockFaceCount - 1);
}

// Plain double arithmetic gives those pixels only while no
// coordinate lands near a rounding tie; check every second of the day.
TEST(ClockHands, NoEndPointComesNearARoundingTie) {
  // Starts above the largest possible distance, which is 0.5 for a whole-number coordinate.
  double closest = 1;
  for (int h = 0; h < 24; ++h)
    for (int m = 0; m < 60; ++m)
      for (int s = 0; s < 60; ++s) {
        const HandAngles a = ComputeHandAngles({h, m, s});
        for (const TClockFace& f : ClockFaces) {
          // The sign of a tail's length does not matter here: about a whole-number centre, ends at
          // +d and -d have fractions such as 0.3 and 0.7, equally far from 0.5.
          const std::pair<double, int> hands[] = {
              {a.Hour, f.HourLength}, {a.Hour, f.HandTail},       {a.Minute, f.MinuteLength},
              {a.Minute, f.HandTail}, {a.Second, f.SecondLength}, {a.Second, f.SecondTail}};
          for (const auto& [angle, length] : hands) {
            if (length == 0) continue;
            // The distance to a tie is how far the fraction lies from 0.5: 114.4 gives 0.1.
            for (double v :
                 {f.CenterX + length * std::sin(angle), f.CenterY - length * std::cos(angle)})
              closest = std::min(closest, std::abs(v - std::floor(v) - 0.5));
          }
        }
      }
  // The margin is far above the rounding error of doubles at these coordinates, so a last-digit
  // difference in sin or cos cannot move a pixel. It covers the unscaled geometry only.
  EXPECT_GT(closest, 0.00002);
}

// On a scaled display the strokes are the design's times the scale, each
// point rounded from the exact scaled geometry; at 1 they are the design's.
TEST(ClockHands, ScaledStrokesAreTheDesignTimesTheScale) {
  for (const TimeOfDay t : {TimeOfDay{3, 0, 0}, TimeOfDay{10, 8, 30}, TimeOfDay{21, 45, 15}}) {
    const auto designed = ClockStrokes(t), same = ClockStrokes(t, 1.0);
    ASSERT_EQ(designed.size(), same.size());
    for (size_t i = 0; i < same.size(); ++i) {
      EXPECT_EQ(same[i].From, designed[i].From);
      EXPECT_EQ(same[i].To, designed[i].To);
      EXPECT_EQ(same[i].Width, designed[i].Width);
    }
  }
  // At 03:00:00 the hands of face 2 lie on exact pixels: doubled, they are
  // the design's points doubled.
  const auto doubled = ClockStrokes({3, 0, 0}, 2.0);
  // Face 1 yields two strokes, hour and minute, so face 2's six are at indexes 2 to 7. A change to
  // face 1's hands shifts this range.
  const std::vector<HandStroke> face2(doubled.begin() + 2, doubled.begin() + 8);
  // In drawing order: hour, its tail, minute, its tail, second, its tail. The hour hand's design
  // end (687, 458) becomes (1374, 916).
  const HandPoint ends[] = {{1374, 916}, {1214, 916}, {1234, 716},
                            {1234, 936}, {1234, 716}, {1234, 956}};
  const int widths[] = {8, 8, 8, 8, 4, 4};
  for (size_t i = 0; i < face2.size(); ++i) {
    EXPECT_EQ(face2[i].From, (HandPoint{1234, 916})) << i;
    EXPECT_EQ(face2[i].To, ends[i]) << i;
    EXPECT_EQ(face2[i].Width, widths[i]) << i;
  }
  // At 150 % the centre and the widths round half away from zero: face 1's
  // centre (201, 417) is (301.5, 625.5), face 5's pens 6, 6, 3, 10.
  const auto half = ClockStrokes({3, 0, 0}, 1.5);
  // Stroke 0 is face 1's hour hand, 100 long in the design. Measured from this rounded centre it
  // would end at 302 + 150 = 452, so the 451 below shows that the end is not built on the rounded
  // centre.
  EXPECT_EQ(half[0].From, (HandPoint{302, 626}));
  // From the exact centre: 301.5 + 150 x sin(a), a hair under 451.5.
  EXPECT_EQ(half[0].To, (HandPoint{451, 626}));
  // Face 5's strokes are picked out by their scaled centre, rounded as the strokes' own are, which
  // spares counting the strokes of the faces before it.
  std::vector<int> face5;
  for (const HandStroke& s : half)
    if (s.From == HandPoint{int(std::lround(ClockFaces[4].CenterX * 1.5)),
                            int(std::lround(ClockFaces[4].CenterY * 1.5))})
      face5.push_back(s.Width);
  // 6 x 1.5 = 9 and 10 x 1.5 = 15 are exact; the second hand's 3 x 1.5 = 4.5 is the tie, and goes
  // up to 5.
  EXPECT_EQ(face5, (std::vector<int>{9, 9, 5, 15}));
}

}  // namespace
