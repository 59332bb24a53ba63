#include "mapgen/dials.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "display/clock_faces.h"
#include "mapgen/noise.h"
#include "mapgen/parallel.h"

namespace mapgen {

DialStyle StyleOfFace(int face) {
  using S = DialStyle;
  static const S kStyles[kClockFaceCount] = {
      S::kTickRing,    S::kArabicRing, S::kWhiteEnamel, S::kCreamEnamel, S::kGlass,        // 1-5
      S::kCreamEnamel, S::kSkeleton,   S::kRomanRing,   S::kDotRing,     S::kTickRing,     // 6-10
      S::kLens,        S::kGlass,      S::kRomanRing,   S::kSkeleton,    S::kWhiteEnamel,  // 11-15
      S::kFreeNumerals, S::kArabicRing, S::kDotRing,    S::kTickRing,    S::kGlass,        // 16-20
      S::kLens,        S::kFreeNumerals, S::kArabicRing, S::kSkeleton,   S::kCreamEnamel,  // 21-25
  };
  if (face < 1 || face > kClockFaceCount) throw std::out_of_range("no such face");
  return kStyles[face - 1];
}

bool IsLightStyle(DialStyle s) { return s == DialStyle::kCreamEnamel || s == DialStyle::kWhiteEnamel || s == DialStyle::kLens; }

static double WantedPad(DialStyle s, double reach) {
  switch (s) {
    case DialStyle::kTickRing: return 8 + 0.05 * reach;
    case DialStyle::kDotRing: return 8 + 0.10 * reach;
    case DialStyle::kFreeNumerals: return 10 + 0.28 * reach;
    case DialStyle::kSkeleton: return 10 + 0.16 * reach;
    default: return 10 + 0.20 * reach;
  }
}

std::vector<Dial> LayoutDials(int width, int height) {
  std::vector<Dial> dials;
  for (int i = 0; i < kClockFaceCount; ++i) {
    const TClockFace& f = ClockFaces[size_t(i)];
    Dial d{i + 1, double(f.CenterX), double(f.CenterY), FaceReach(f), 0, StyleOfFace(i + 1)};
    d.radius = d.reach + WantedPad(d.style, d.reach);
    dials.push_back(d);
  }
  for (Dial& d : dials) {
    // Near the right edge keep a stretch of cloud before the seam's rule
    // (face 1 on the left comes too close for that).
    double limit = std::min({d.cx - 9.0, width - 50.0 - d.cx, d.cy - 3.0, height - 3.0 - d.cy});
    for (const Dial& o : dials) {
      if (o.face == d.face) continue;
      // Share the room between two faces' reaches evenly, leaving a gap.
      double room = std::hypot(d.cx - o.cx, d.cy - o.cy) - d.reach - o.reach - 14.0;
      limit = std::min(limit, d.reach + room / 2);
    }
    d.radius = std::max(d.reach + 1.0, std::min(d.radius, limit));
  }
  return dials;
}

namespace {

constexpr Rgb kSmoke{30, 26, 22};
constexpr Rgb kLensLight{250, 244, 226};

// Runs fn(x, y, r) for every pixel of the disc's bounding box.
template <class F>
void ForDisc(Canvas& canvas, const Dial& d, double extra, F&& fn) {
  int x0 = std::max(0, int(d.cx - d.radius - extra)), x1 = std::min(canvas.width() - 1, int(d.cx + d.radius + extra));
  int y0 = std::max(0, int(d.cy - d.radius - extra)), y1 = std::min(canvas.height() - 1, int(d.cy + d.radius + extra));
  ParallelRows(y1 - y0 + 1, [&](int row) {
    int y = y0 + row;
    for (int x = x0; x <= x1; ++x) fn(x, y, std::hypot(x + 0.5 - d.cx, y + 0.5 - d.cy));
  });
}

// Darkens the map under a dial, so that white hands stand out on it.
void Smoke(Canvas& canvas, const Dial& d, double radius, float keep) {
  ForDisc(canvas, d, 2, [&](int x, int y, double r) {
    float a = Clamp01(float(radius - r + 0.5));
    if (a <= 0) return;
    Rgb c = canvas.At(x, y);
    Rgb dark = Mix(c * keep, kSmoke, 0.18f);
    canvas.Set(x, y, Mix(c, dark, a));
  });
}

// Smoked glass, a little bluer and darker towards its rim.
void Glass(Canvas& canvas, const Dial& d) {
  ForDisc(canvas, d, 2, [&](int x, int y, double r) {
    float a = Clamp01(float(d.radius - r + 0.5));
    if (a <= 0) return;
    float u = float(r / d.radius);
    Rgb c = canvas.At(x, y);
    Rgb glass = Mix(c * (0.56f - 0.12f * u * u), Rgb{30, 42, 52}, 0.2f);
    canvas.Set(x, y, Mix(c, glass, a));
  });
}

// A lens: the map under it enlarged in the middle and squeezed at the rim,
// seen bright as through clear glass on white.
void Lens(Canvas& canvas, const Dial& d) {
  const double mag = 1.45;
  int x0 = std::max(0, int(d.cx - d.radius - 2)), y0 = std::max(0, int(d.cy - d.radius - 2));
  int x1 = std::min(canvas.width() - 1, int(d.cx + d.radius + 2)), y1 = std::min(canvas.height() - 1, int(d.cy + d.radius + 2));
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::vector<Rgb> copy(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) copy[size_t(y) * w + x] = canvas.At(x0 + x, y0 + y);
  auto sample = [&](double sx, double sy) {
    int ix = std::clamp(int(std::floor(sx)) - x0, 0, w - 2), iy = std::clamp(int(std::floor(sy)) - y0, 0, h - 2);
    float fx = float(sx - std::floor(sx)), fy = float(sy - std::floor(sy));
    const Rgb* p = &copy[size_t(iy) * w + ix];
    return Mix(Mix(p[0], p[1], fx), Mix(p[w], p[w + 1], fx), fy);
  };
  ForDisc(canvas, d, 2, [&](int x, int y, double r) {
    float a = Clamp01(float(d.radius - r + 0.5));
    if (a <= 0) return;
    double u = r / d.radius;
    double f = 1.0 / mag + (1.0 - 1.0 / mag) * u * u;  // source radius over this radius
    double sx = d.cx + (x + 0.5 - d.cx) * f - 0.5, sy = d.cy + (y + 0.5 - d.cy) * f - 0.5;
    Rgb seen = Mix(sample(sx, sy), kLensLight, 0.58f - 0.1f * float(u * u));
    canvas.Set(x, y, Mix(canvas.At(x, y), seen, a));
  });
}

// No dial: only a soft shade under the hands, fading out over the map.
void Vignette(Canvas& canvas, const Dial& d) {
  ForDisc(canvas, d, d.radius * 0.3, [&](int x, int y, double r) {
    float k = Smoothstep(float(d.radius * 1.25), float(d.reach * 0.25), float(r));
    if (k <= 0) return;
    canvas.Set(x, y, canvas.At(x, y) * (1.f - 0.24f * k));
  });
}

}  // namespace

void PaintDials(Canvas& canvas, const Fonts& fonts) {
  std::vector<Dial> dials = LayoutDials(canvas.width(), canvas.height());
  canvas.Flush();
  for (const Dial& d : dials) {
    switch (d.style) {
      case DialStyle::kTickRing:
      case DialStyle::kDotRing: Smoke(canvas, d, d.radius, 0.56f); break;
      case DialStyle::kArabicRing: Smoke(canvas, d, d.radius, 0.50f); break;
      case DialStyle::kRomanRing: Smoke(canvas, d, d.radius, 0.46f); break;
      case DialStyle::kSkeleton: Smoke(canvas, d, d.radius, 0.52f); break;
      case DialStyle::kGlass: Glass(canvas, d); break;
      case DialStyle::kLens: Lens(canvas, d); break;
      case DialStyle::kFreeNumerals: Vignette(canvas, d); break;
      case DialStyle::kCreamEnamel:
      case DialStyle::kWhiteEnamel: break;  // opaque: cairo paints all of it
    }
  }
  canvas.MarkDirty();
  CairoContext cr(cairo_create(canvas.surface()));
  for (const Dial& d : dials) DrawDial(cr, d, fonts);
  canvas.Flush();
}

}  // namespace mapgen
