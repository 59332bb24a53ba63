#include "mapgen/sea.h"

#include <cmath>

#include "mapgen/noise.h"
#include "mapgen/palette.h"
#include "mapgen/parallel.h"

namespace mapgen {

namespace {

constexpr float kShoreReach = 72.f;  // shore lines fade out this far from a coast

// Shore lines are close together at the coast and spread out seaward:
// spacing = s0 + k * d, so the line number is log-shaped in the distance.
float ShoreLines(float d, int scale) {
  constexpr float s0 = 3.4f, k = 0.085f;
  if (d > kShoreReach || d < 1.5f) return 0.f;
  float phase = std::log1p(k * d / s0) / k;
  float spacing = s0 + k * d;
  float off = std::fabs(phase - std::round(phase)) * spacing;  // pixels from the nearest line
  float cover = LineCover(1.05f, off, scale);
  float fade = std::pow(1.f - d / kShoreReach, 1.3f);
  return cover * fade;
}

}  // namespace

void PaintSea(Canvas& canvas, const Projection& proj, const Geography& geo) {
  const int w = canvas.width(), scale = canvas.scale();
  ParallelRows(canvas.height(), [&](int y) {
    uint32_t* row = canvas.Row(y);
    for (int x = 0; x < w; ++x) {
      if (proj.Radius(canvas.Centre(x), canvas.Centre(y)) > 1.0) continue;
      size_t i = geo.Index(x, y);
      float d = geo.to_land[i];
      float fx = canvas.Sample(x), fy = canvas.Sample(y);
      // Large soft stains of an old wash, then fine grain of the paper.
      float stain = Fbm(fx / 260.f, fy / 260.f, 4, 101, 0);
      float grain = Random01(x, y, 102) - 0.5f;
      Rgb c = ink::kSea * (1.f + 0.07f * stain + 0.05f * grain);
      c = Mix(c, ink::kSeaCoastWash, 0.42f * std::exp(-d / 26.f));
      // Horizontal engraving, slightly wavering as a burin line does.
      float wy = fy + 1.1f * Fbm(fx / 180.f, fy / 40.f, 2, 103, 0);
      float off = std::fabs(wy / 3.2f - std::round(wy / 3.2f)) * 3.2f;
      float hatch =
          LineCover(0.9f, off, scale) * (0.55f + 0.45f * Fbm(fx / 90.f, fy / 90.f, 2, 104, 0));
      c = Mix(c, ink::kSeaLine, 0.10f * hatch);
      // Shore lines with a little tremble of the hand.
      float wobble = 0.7f * ValueNoise(fx / 9.f, fy / 9.f, 105);
      c = Mix(c, ink::kSeaLine, 0.62f * ShoreLines(d + wobble, scale));
      float a = geo.land[i] / 255.f;  // antialiased coast: land is painted over it
      if (a < 1.f) row[x] = Pack(c);
    }
  });
}

}  // namespace mapgen
