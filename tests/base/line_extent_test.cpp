// The parts a change of drawn lines can touch, against a plain rendering:
// lines set into a small picture one after the other (round pens, as GDI's
// reach), before and after; every pixel that differs must lie in a part,
// and no part may lie off the picture.
#include "base/line_extent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using px::LineShape;
using px::Rect;

constexpr int kW = 300, kH = 200, kCell = 64;

// What the lines give over a background that differs at every pixel: each
// line sets the pixels within half its width (and half a pixel) of its
// segment, later lines over earlier ones.
std::vector<uint32_t> Render(const std::vector<LineShape>& lines) {
  std::vector<uint32_t> out(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) out[size_t(y) * kW + x] = uint32_t(x * 977 + y * 131) | 1u << 31;
  for (const LineShape& l : lines) {
    const double dx = l.x1 - l.x0, dy = l.y1 - l.y0, len2 = dx * dx + dy * dy;
    const double reach = (l.width > 1 ? l.width : 1) / 2.0 + 0.5;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        double t = len2 > 0 ? ((x - l.x0) * dx + (y - l.y0) * dy) / len2 : 0;
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        if (std::hypot(x - (l.x0 + t * dx), y - (l.y0 + t * dy)) <= reach)
          out[size_t(y) * kW + x] = l.color;
      }
  }
  return out;
}

TEST(ChangedLineParts, CoverEveryPixelThatChangedAndStayOnThePicture) {
  const LineShape hour{150, 100, 190, 40, 9, 0xFFFFFF}, minute{150, 100, 60, 170, 5, 0x000001},
      second{150, 100, 280, 130, 2, 0xFF2020}, secondOn{150, 100, 270, 160, 2, 0xFF2020},
      wider{150, 100, 190, 40, 11, 0xFFFFFF}, recoloured{150, 100, 60, 170, 5, 0x00FF00},
      offEdge{-30, 190, 40, 230, 6, 0x123456}, dot{64, 64, 64, 64, 7, 0x654321};
  const struct {
    const char* name;
    std::vector<LineShape> before, after;
  } cases[] = {
      {"the same lines", {hour, minute, second}, {hour, minute, second}},
      {"the last line moved", {hour, minute, second}, {hour, minute, secondOn}},
      {"an earlier line moved under a later one", {minute, hour, second}, {minute, wider, second}},
      {"a line recoloured", {hour, minute}, {hour, recoloured}},
      {"lines gone", {hour, minute, second}, {hour}},
      {"lines come", {}, {hour, minute, second, dot}},
      {"everything gone", {hour, minute, second}, {}},
      {"the order changed", {hour, minute}, {minute, hour}},
      {"partly off the picture", {offEdge}, {dot, offEdge}},
  };
  const Rect picture{0, 0, kW, kH};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Rect> parts = px::ChangedLineParts(c.before, c.after, picture, kCell);
    const std::vector<uint32_t> a = Render(c.before), b = Render(c.after);
    long changed = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        if (a[size_t(y) * kW + x] == b[size_t(y) * kW + x]) continue;
        ++changed;
        bool in = false;
        for (const Rect& r : parts) in |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        outside += !in;
      }
    EXPECT_EQ(outside, 0) << "of " << changed << " changed pixels";
    for (const Rect& r : parts) {
      EXPECT_FALSE(r.Empty());
      EXPECT_EQ(px::Intersection(r, picture), r);
    }
    if (c.before == c.after) {
      EXPECT_TRUE(parts.empty());
    }
  }
}

// A hand that did not move costs nothing, and a long slanted one only the
// cells it crosses: its box's far corners are never repainted.
TEST(ChangedLineParts, LeaveOutWhatNoChangedLineReaches) {
  const LineShape stays{150, 100, 190, 40, 9, 0xFFFFFF};
  const LineShape slanted{2, 2, 297, 197, 3, 0xFF0000};
  const std::vector<Rect> parts =
      px::ChangedLineParts({stays}, {stays, slanted}, Rect{0, 0, kW, kH}, kCell);
  auto covered = [&parts](int x, int y) {
    for (const Rect& r : parts)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  };
  EXPECT_TRUE(covered(150, 100));
  for (const auto& p : {std::pair<int, int>{290, 5}, {5, 190}, {250, 20}})
    EXPECT_FALSE(covered(p.first, p.second)) << p.first << "," << p.second;
}

}  // namespace
