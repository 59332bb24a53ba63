// Pictures over a background painted as the compositor paints them (the
// plan straight where it allows, else band by band, composed off screen
// where it does not), into memory, against a painter's algorithm: the
// background, then every picture in order, the pictures that are not opaque
// leaving holes where what lies below shows. Every pixel of the area ends as
// the plain rendering has it and is written on the surface exactly once
// (nothing flickers), nothing outside the area is touched, and only the
// bands that need it are composed.
#include "base/overlay_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kW = 48, kH = 40, kBandRows = 8;
constexpr uint32_t kBackground = 0x0000AA, kUntouched = 0xEEEEEE, kGarbage = 0x123456;

uint32_t Pattern(size_t layer, int x, int y) {
  return 0x100000u * uint32_t(layer + 1) + uint32_t(x * 131 + y * 7);
}
// A picture that is not opaque leaves every third pixel as it was.
bool Paints(const px::Layer& l, int x, int y) { return l.opaque || (x + 2 * y) % 3 != 0; }

struct Surface {
  px::Rect bounds;
  std::vector<uint32_t> pixels;
  std::vector<int> writes;
  Surface(const px::Rect& b, uint32_t fill)
      : bounds(b),
        pixels(size_t(b.Width() * b.Height()), fill),
        writes(size_t(b.Width() * b.Height()), 0) {}
  size_t At(int x, int y) const {
    EXPECT_TRUE(x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom)
        << "write outside the surface at " << x << "," << y;
    return size_t((y - bounds.top) * bounds.Width() + (x - bounds.left));
  }
  void Put(int x, int y, uint32_t v) {
    const size_t i = At(x, y);
    pixels[i] = v;
    ++writes[i];
  }
};

// Paints the background and the layers on a surface, as a window system
// would, each call within what it is given.
class MemoryPainter final : public px::LayerPainter {
 public:
  MemoryPainter(Surface& to, const std::vector<px::Layer>& layers) : to_(to), layers_(layers) {}
  void Background(const px::Rect* parts, size_t count) override {
    for (size_t i = 0; i < count; ++i)
      for (int y = parts[i].top; y < parts[i].bottom; ++y)
        for (int x = parts[i].left; x < parts[i].right; ++x) to_.Put(x, y, kBackground);
  }
  void PaintLayer(size_t index, const px::Rect& part) override {
    const px::Layer& l = layers_[index];
    EXPECT_EQ(px::Intersection(part, l.bounds), part) << "a part beyond its layer";
    for (int y = part.top; y < part.bottom; ++y)
      for (int x = part.left; x < part.right; ++x)
        if (Paints(l, x, y)) to_.Put(x, y, Pattern(index, x, y));
  }

 private:
  Surface& to_;
  const std::vector<px::Layer>& layers_;
};

// What the compositor runs: Compositor::Paint, PaintDirect, PaintBuffered.
int PaintThroughThePlan(const std::vector<px::Layer>& layers, const px::Rect& area,
                        Surface& screen) {
  px::DirectPlan plan;
  int composedBands = 0;
  px::PaintInBands(
      area, kBandRows,
      [&](const px::Rect& r) {
        if (!px::PlanDirect(layers, r, plan)) return false;
        MemoryPainter painter(screen, layers);
        px::PaintDirect(plan, painter);
        return true;
      },
      [&](const px::Rect& r) {
        EXPECT_LE(r.Height(), kBandRows);
        ++composedBands;
        Surface buffer(r, kGarbage);
        MemoryPainter painter(buffer, layers);
        px::PaintComposed(layers, r, painter);
        for (int y = r.top; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x) screen.Put(x, y, buffer.pixels[buffer.At(x, y)]);
      });
  return composedBands;
}

uint32_t Plain(const std::vector<px::Layer>& layers, int x, int y) {
  uint32_t v = kBackground;
  for (size_t i = 0; i < layers.size(); ++i) {
    const px::Rect& b = layers[i].bounds;
    if (x >= b.left && x < b.right && y >= b.top && y < b.bottom && Paints(layers[i], x, y))
      v = Pattern(i, x, y);
  }
  return v;
}

TEST(OverlayPlan, PaintsWhatThePainterAlgorithmPaintsWritingEachPixelOnce) {
  const px::Rect whole{0, 0, kW, kH};
  const px::Layer band{{-5, -3, 30, 44}, true}, band2{{30, -3, 65, 44}, true};
  const px::Layer text{{10, 12, 40, 19}, false};  // a line of text over the band
  const struct {
    const char* name;
    std::vector<px::Layer> layers;
  } layouts[] = {
      {"nothing but background", {}},
      {"one picture over all", {{{-2, -2, 50, 50}, true}}},
      {"two side by side", {band, band2}},
      {"two with background between", {{{0, 0, 20, 40}, true}, {{26, 0, 48, 30}, true}}},
      {"text over two side by side", {band, band2, text}},
      {"text alone", {text}},
      {"opaque ones overlapping", {{{0, 0, 30, 30}, true}, {{20, 10, 48, 40}, true}}},
      {"text under a picture", {text, {{12, 0, 20, 40}, true}}},
      {"a picture beyond the surface", {{{40, 30, 90, 90}, true}}},
      {"an empty picture", {{{10, 10, 10, 20}, true}, band2}},
  };
  const px::Rect areas[] = {
      whole,
      {29, 0, 31, 40},   // the strip a step uncovers, at the seam
      {0, 9, 48, 23},    // rows across three bands, the text's among them
      {11, 13, 14, 18},  // a piece of a stroke inside the text
      {44, 35, 48, 40},  // a corner
      {20, 20, 20, 30},  // nothing
  };
  for (const auto& layout : layouts)
    for (const px::Rect& area : areas) {
      SCOPED_TRACE(testing::Message() << layout.name << ", area " << area.left << "," << area.top
                                      << "-" << area.right << "," << area.bottom);
      Surface screen(whole, kUntouched);
      const int composed = PaintThroughThePlan(layout.layers, area, screen);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          const size_t i = screen.At(x, y);
          const bool inArea = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
          ASSERT_EQ(screen.writes[i], inArea ? 1 : 0) << "pixel " << x << "," << y;
          if (inArea) {
            ASSERT_EQ(screen.pixels[i], Plain(layout.layers, x, y)) << x << "," << y;
          }
        }
      // Composed only where a picture that is not opaque shows, or two
      // overlap: in the bands that hold such pixels.
      int needed = 0;
      for (int top = area.top; top < area.bottom && !area.Empty(); top += kBandRows) {
        const px::Rect b{area.left, top, area.right, std::min(area.bottom, top + kBandRows)};
        bool need = false;
        for (size_t i = 0; i < layout.layers.size(); ++i) {
          const px::Rect part = px::Intersection(layout.layers[i].bounds, b);
          if (part.Empty()) continue;
          need = need || !layout.layers[i].opaque;
          for (size_t j = 0; j < i; ++j) need = need || px::Overlap(layout.layers[j].bounds, part);
        }
        needed += need;
      }
      EXPECT_EQ(composed, needed);
    }
}

TEST(OverlayPlan, StraightPlanLeavesBareOnlyWhatNoPictureCovers) {
  const px::Rect area{0, 0, 40, 20};
  const struct {
    std::vector<px::Layer> layers;
    size_t shown;
    long long bare;  // pixels
  } cases[] = {
      {{}, 0, 800},
      {{{{0, 0, 40, 20}, true}}, 1, 0},
      {{{{-10, -10, 50, 50}, true}}, 1, 0},
      {{{{0, 0, 20, 20}, true}, {{20, 0, 40, 20}, true}}, 2, 0},    // covered by two together
      {{{{0, 0, 20, 10}, true}, {{50, 0, 60, 10}, true}}, 1, 600},  // one beyond the area
      {{{{5, 5, 10, 10}, true}}, 1, 775},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    px::DirectPlan plan;
    ASSERT_TRUE(px::PlanDirect(cases[i].layers, area, plan)) << "case " << i;
    EXPECT_EQ(plan.layers.size(), cases[i].shown) << "case " << i;
    long long bare = 0;
    for (const px::Rect& r : plan.bare) bare += 1LL * r.Width() * r.Height();
    EXPECT_EQ(bare, cases[i].bare) << "case " << i;
  }
}

}  // namespace
