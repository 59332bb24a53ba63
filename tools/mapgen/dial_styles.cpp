// The dial styles: for each, the pixel effect on the map under it and the
// engraved and painted parts drawn with cairo over that, and the table that
// puts them together.
#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "mapgen/dials.h"
#include "mapgen/noise.h"
#include "mapgen/parallel.h"
#include "mapgen/projection.h"
#include "mapgen/text.h"

namespace mapgen {

namespace {

constexpr Rgb kSmoke{30, 26, 22};
constexpr Rgb kLensLight{250, 244, 226};

// The pixels of the canvas from the unit coordinates lo to hi, both ends
// included.
struct PixelSpan {
  int first, last;
};
// The low end is clamped to pixel 0 and the high end to the last pixel, so a dial hanging over the
// canvas edge stays in range. At scale 2, lo 10.6 gives pixel 21 and hi 30.2 gives pixel 60.
PixelSpan Span(const Canvas& canvas, double lo, double hi, int pixels) {
  return {std::max(0, int(lo * canvas.scale())), std::min(pixels - 1, int(hi * canvas.scale()))};
}

// Runs fn(x, y, r) for every pixel of the disc's bounding box, `extra` units
// wider than the dial; r is the pixel centre's distance from the dial's in
// units.
template <class F>
void ForDisc(Canvas& canvas, const Dial& d, double extra, F&& fn) {
  // The box includes its corners, where r is larger than the dial's radius, so each fn has to test
  // r itself.
  PixelSpan xs = Span(canvas, d.cx - d.radius - extra, d.cx + d.radius + extra, canvas.width());
  PixelSpan ys = Span(canvas, d.cy - d.radius - extra, d.cy + d.radius + extra, canvas.height());
  // Rows are handed to ParallelRows, so fn must write no pixel but its own and must not read
  // neighbours that another row may be changing.
  ParallelRows(ys.last - ys.first + 1, [&](int row) {
    int y = ys.first + row;
    for (int x = xs.first; x <= xs.last; ++x)
      fn(x, y, std::hypot(canvas.Centre(x) - d.cx, canvas.Centre(y) - d.cy));
  });
}

// How much of a pixel at distance r lies inside a disc of this radius (the
// edge ramp one pixel wide).
float Inside(const Canvas& canvas, double radius, double r) {
  // The ramp is centred on the edge. At scale 2 and radius 100, r = 99.75 gives 1, r = 100 gives
  // 0.5 and r = 100.25 gives 0.
  return Clamp01(float((radius - r) * canvas.scale() + 0.5));
}

// Darkens the map under a dial, so that white hands stand out on it.
void Smoke(Canvas& canvas, const Dial& d, double radius, float keep) {
  // The 2 extra units leave room for the edge ramp outside the radius.
  ForDisc(canvas, d, 2, [&](int x, int y, double r) {
    float a = Inside(canvas, radius, r);
    if (a <= 0) return;
    Rgb c = canvas.At(x, y);
    // The map is dimmed first and then tinted with 18 percent smoke. With keep 0.56 a red of 200
    // becomes 112, and the tint brings it to about 97.
    Rgb dark = Mix(c * keep, kSmoke, 0.18f);
    // Mixing by a, instead of writing dark outright, keeps the disc's rim smooth against the
    // untouched map.
    canvas.Set(x, y, Mix(c, dark, a));
  });
}

// Smoked glass, a little bluer and darker towards its rim.
void GlassShade(Canvas& canvas, const Dial& d) {
  ForDisc(canvas, d, 2, [&](int x, int y, double r) {
    float a = Inside(canvas, d.radius, r);
    if (a <= 0) return;
    float u = float(r / d.radius);
    Rgb c = canvas.At(x, y);
    // The share of map light kept falls with the square of the radius, from 0.56 at the centre to
    // 0.44 at the rim, before a fifth of blue-grey is mixed in.
    Rgb glass = Mix(c * (0.56f - 0.12f * u * u), Rgb{30, 42, 52}, 0.2f);
    canvas.Set(x, y, Mix(c, glass, a));
  });
}

// A lens: the map under it enlarged in the middle and squeezed at the rim,
// seen bright as through clear glass on white.
void LensView(Canvas& canvas, const Dial& d) {
  const double mag = 1.45;
  PixelSpan xs = Span(canvas, d.cx - d.radius - 2, d.cx + d.radius + 2, canvas.width());
  PixelSpan ys = Span(canvas, d.cy - d.radius - 2, d.cy + d.radius + 2, canvas.height());
  int x0 = xs.first, y0 = ys.first, x1 = xs.last, y1 = ys.last;
  int w = x1 - x0 + 1, h = y1 - y0 + 1;
  // The lens reads the map at places other than the pixel it writes. Without this copy it would
  // sample pixels it had already changed.
  std::vector<Rgb> copy(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) copy[size_t(y) * w + x] = canvas.At(x0 + x, y0 + y);
  // Bilinear, at a position in pixels of the canvas.
  auto sample = [&](double sx, double sy) {
    // The indices stop at w - 2 and h - 2 because the blend also reads the next column and row.
    // The box must therefore be at least two pixels wide and high.
    int ix = std::clamp(int(std::floor(sx)) - x0, 0, w - 2),
        iy = std::clamp(int(std::floor(sy)) - y0, 0, h - 2);
    float fx = float(sx - std::floor(sx)), fy = float(sy - std::floor(sy));
    const Rgb* p = &copy[size_t(iy) * w + ix];
    return Mix(Mix(p[0], p[1], fx), Mix(p[w], p[w + 1], fx), fy);
  };
  ForDisc(canvas, d, 2, [&](int x, int y, double r) {
    float a = Inside(canvas, d.radius, r);
    if (a <= 0) return;
    double u = r / d.radius;
    // At the centre f is 1 / 1.45, about 0.69, which enlarges the map. At the rim it is 1, so the
    // view meets the surrounding map without a jump. Halfway out, at u = 0.5, f is about 0.77, and
    // the pixel shows the map from 0.38 of the radius.
    double f = 1.0 / mag + (1.0 - 1.0 / mag) * u * u;  // source radius over this radius
    const int s = canvas.scale();
    // The source point is scaled in units about the dial's centre and then turned into a pixel
    // index. The 0.5 is taken off because a pixel's centre lies half a pixel past its index.
    double sx = (d.cx + (canvas.Centre(x) - d.cx) * f) * s - 0.5,
           sy = (d.cy + (canvas.Centre(y) - d.cy) * f) * s - 0.5;
    // The light makes up 58 percent of the colour in the middle and 48 percent at the rim, which
    // keeps the map pale enough for dark markers.
    Rgb seen = Mix(sample(sx, sy), kLensLight, 0.58f - 0.1f * float(u * u));
    canvas.Set(x, y, Mix(canvas.At(x, y), seen, a));
  });
}

// No dial: only a soft shade under the hands, fading out over the map.
void Vignette(Canvas& canvas, const Dial& d) {
  // The box is widened by 0.3 of the radius because this shade runs on to 1.25 radii, beyond the
  // dial itself.
  ForDisc(canvas, d, d.radius * 0.3, [&](int x, int y, double r) {
    // The two edges are given in falling order, so k is 0 from 1.25 radii outwards and rises to 1
    // at a quarter of the reach. The darkest part keeps 76 percent of the map's light.
    float k = Smoothstep(float(d.radius * 1.25), float(d.reach * 0.25), float(r));
    if (k <= 0) return;
    canvas.Set(x, y, canvas.At(x, y) * (1.f - 0.24f * k));
  });
}

constexpr Rgb kWhiteInk{246, 242, 230};
constexpr Rgb kBlackInk{24, 20, 18};
constexpr Rgb kBrassLight{232, 204, 130};
constexpr Rgb kBrassDark{104, 74, 36};
constexpr Rgb kBronze{70, 52, 32};
constexpr Rgb kGold{212, 180, 104};

// Entry 0 is twelve, so the index matches the h of HourAngle. The arrays are static, so the
// returned pointer stays valid. A face with kNone ends in the throw, so a style that draws
// numerals must be paired with a numeral set in the face table.
const char* const* Figures(Numerals numerals) {
  static const char* const kRoman[12] = {"XII", "I",   "II",   "III", "IIII", "V",
                                         "VI",  "VII", "VIII", "IX",  "X",    "XI"};
  static const char* const kArabic[12] = {"12", "1", "2", "3", "4",  "5",
                                          "6",  "7", "8", "9", "10", "11"};
  switch (numerals) {
    case Numerals::kArabic: return kArabic;
    case Numerals::kRoman: return kRoman;
    case Numerals::kNone: break;
  }
  throw std::invalid_argument("a style with numerals on a face without them");
}

// Hour 3 gives a quarter turn, pi / 2.
double HourAngle(int h) { return h * kPi / 6; }  // clockwise from 12

// Angle 0 points up, and the cosine is subtracted because y grows downwards. With the angle of
// hour 3 the point is (cx + r, cy).
Point Polar(const Dial& d, double angle, double r) {
  return {d.cx + r * std::sin(angle), d.cy - r * std::cos(angle)};
}

void Circle(cairo_t* cr, const Dial& d, double r) {
  // Without a new sub-path cairo_arc would draw a line from the current point to the start of the
  // circle. This lets callers put several circles in one path.
  cairo_new_sub_path(cr);
  cairo_arc(cr, d.cx, d.cy, r, 0, 2 * kPi);
}

// A radial bar from r0 to r1 as a closed path.
void Bar(cairo_t* cr, const Dial& d, double angle, double r0, double r1, double width) {
  // (hx, hy) is half the width, measured across the bar. At angle 0 it is (width / 2, 0), which
  // gives an upright bar.
  double s = std::sin(angle), c = std::cos(angle), hx = c * width / 2, hy = s * width / 2;
  Point a = Polar(d, angle, r0), b = Polar(d, angle, r1);
  // The bar is only added to the current path, so a caller can collect many bars and paint them
  // with one fill.
  cairo_move_to(cr, a.x - hx, a.y - hy);
  cairo_line_to(cr, b.x - hx, b.y - hy);
  cairo_line_to(cr, b.x + hx, b.y + hy);
  cairo_line_to(cr, a.x + hx, a.y + hy);
  cairo_close_path(cr);
}

// Paints what `path` builds: first a soft dark shadow, then the ink itself,
// filled or stroked.
void Inked(cairo_t* cr, const std::function<void()>& path, Rgb ink, double stroke_width,
           double shadow) {
  // The path function runs once for each pass, so it must build the same path each time and do no
  // painting. A shadow of 0 skips the first pass, and a stroke width of 0 means fill.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0 && shadow <= 0) continue;
    cairo_save(cr);
    if (pass == 0) {
      // The shift has to come before path() runs, since cairo transforms points as they are added.
      cairo_translate(cr, 1.0, 1.3);
      cairo_set_source_rgba(cr, 0.05, 0.04, 0.04, shadow);
    } else {
      SetColor(cr, ink);
    }
    // The path is not part of what cairo_save keeps, so leftovers from earlier drawing must be
    // cleared here.
    cairo_new_path(cr);
    path();
    if (stroke_width > 0) {
      cairo_set_line_width(cr, stroke_width);
      cairo_stroke(cr);
    } else {
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
}

// The ticks hang inwards from r_out. Minute bars and hour bars are inked as two groups, each with
// its own shadow.
void MinuteTicks(cairo_t* cr, const Dial& d, double r_out, double minute_len, double hour_len,
                 double minute_w, double hour_w, Rgb ink, double shadow) {
  Inked(
      cr,
      [&] {
        for (int m = 0; m < 60; ++m)
          if (m % 5) Bar(cr, d, m * kPi / 30, r_out - minute_len, r_out, minute_w);
      },
      ink, 0, shadow);
  Inked(
      cr,
      [&] {
        for (int h = 0; h < 12; ++h) {
          if (h == 0) {
            // Twelve o'clock is marked twice.
            double spread = hour_w * 1.1 / r_out;
            // spread is an angle, chosen so that each bar's middle sits 1.1 widths off the
            // vertical at r_out. With bars 2 wide, the middles are 4.4 apart there and the gap
            // between the bars is 2.4.
            Bar(cr, d, -spread, r_out - hour_len, r_out, hour_w);
            Bar(cr, d, spread, r_out - hour_len, r_out, hour_w);
          } else {
            Bar(cr, d, HourAngle(h), r_out - hour_len, r_out, hour_w);
          }
        }
      },
      ink, 0, shadow);
}

void CentreDot(cairo_t* cr, const Dial& d, double r, Rgb ink, double shadow) {
  Inked(
      cr, [&] { Circle(cr, d, r); }, ink, 0, shadow);
}

// Numerals round the dial: upright, or turned with their feet to the centre.
void NumeralRing(cairo_t* cr, const Dial& d, const char* const* set, const TextStyle& style,
                 double r, bool radial, bool quarters_only, Rgb ink, double shadow,
                 double outline = 0) {
  // An outline above 0 strokes the figures and leaves them open. With 0 they are filled.
  Inked(
      cr,
      [&] {
        for (int h = 0; h < 12; ++h) {
          // Only h = 0, 3, 6 and 9 pass, which are the figures 12, 3, 6 and 9.
          if (quarters_only && h % 3) continue;
          Point p = Polar(d, HourAngle(h), r);
          // The turn equals the hour's own angle, so a radial 6 stands on its head with its foot
          // towards the centre.
          TextPath(cr, style, set[h], p.x, p.y, radial ? HourAngle(h) : 0);
        }
      },
      ink, outline, shadow);
}

// The metal is a diagonal gradient, light at the upper left and dark at the lower right, filled
// between two circles and then edged with two thin dark lines.
void Brass(cairo_t* cr, const Dial& d, double r_out, double width) {
  CairoPattern g(
      cairo_pattern_create_linear(d.cx - r_out, d.cy - r_out, d.cx + r_out, d.cy + r_out));
  cairo_pattern_add_color_stop_rgb(g, 0, kBrassLight.r / 255, kBrassLight.g / 255,
                                   kBrassLight.b / 255);
  cairo_pattern_add_color_stop_rgb(g, 0.55, 0.62, 0.48, 0.24);
  cairo_pattern_add_color_stop_rgb(g, 1, kBrassDark.r / 255, kBrassDark.g / 255,
                                   kBrassDark.b / 255);
  cairo_new_path(cr);
  Circle(cr, d, r_out);
  Circle(cr, d, r_out - width);
  // Even-odd leaves the inner circle open, so only the ring is filled. The rule is set back after
  // the fill because this function does not save the cairo state.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  SetColor(cr, kBlackInk, 0.8);
  cairo_set_line_width(cr, 1.0);
  // Half a unit inwards keeps the whole 1-unit line within r_out.
  Circle(cr, d, r_out - 0.5);
  cairo_stroke(cr);
  Circle(cr, d, r_out - width);
  cairo_stroke(cr);
}

// A soft gleam on the upper left, as on a curved glass.
void Gleam(cairo_t* cr, const Dial& d, double r, double strength) {
  // The save is needed because a clip can only be widened again by restoring. The circle is added
  // without clearing the path, so the caller must leave the current path empty, as a fill or
  // stroke does.
  cairo_save(cr);
  Circle(cr, d, r);
  cairo_clip(cr);
  double gx = d.cx - 0.38 * r, gy = d.cy - 0.42 * r;
  // The glow starts up and to the left of the centre and has faded to nothing at 0.75 r from
  // there.
  CairoPattern g(cairo_pattern_create_radial(gx, gy, 0, gx, gy, 0.75 * r));
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, strength);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, strength * 1.6);
  cairo_set_line_width(cr, std::max(1.5, r * 0.014));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_new_path(cr);
  // Cairo's angles start at the right and grow clockwise on the canvas, so pi is left and 1.5 pi
  // is the top. This arc runs along the upper left, just inside the rim.
  cairo_arc(cr, d.cx, d.cy, r * 0.9, kPi * 1.05, kPi * 1.42);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void TickRing(cairo_t* cr, const Dial& d, const Fonts&) {
  // The lower bounds keep small dials readable. At R = 60 the line is 1.2 wide and the tick band 7
  // deep; at R = 200 they follow the radius, at 2 and 17.
  double R = d.radius, lw = std::max(1.2, R * 0.010), L = std::max(7.0, 0.085 * R);
  Inked(
      cr, [&] { Circle(cr, d, R - 1.5); }, kWhiteInk, lw, 0.5);
  Inked(
      cr, [&] { Circle(cr, d, R - 2 - L); }, kWhiteInk, lw * 0.6, 0.4);
  // Hour ticks take the whole band depth L and minute ticks half of it.
  MinuteTicks(cr, d, R - 1.5, 0.5 * L, L, std::max(0.9, R * 0.006), std::max(2.0, R * 0.022),
              kWhiteInk, 0.5);
  CentreDot(cr, d, std::max(2.0, 0.028 * R), kWhiteInk, 0.5);
}

void ArabicRing(cairo_t* cr, const Dial& d, const Fonts& fonts) {
  // The numeral size follows the radius between about R = 67 and R = 222, and is held at 12 or 40
  // outside that range.
  double R = d.radius, s = std::clamp(0.18 * R, 12.0, 40.0);
  Inked(
      cr, [&] { Circle(cr, d, R - 1.5); }, kWhiteInk, std::max(1.2, R * 0.01), 0.5);
  Inked(
      cr,
      [&] {
        for (int m = 0; m < 60; ++m) {
          Point p = Polar(d, m * kPi / 30, R - 5);
          cairo_new_sub_path(cr);
          // Each dot at a multiple of five minutes is larger, to mark the hour.
          cairo_arc(cr, p.x, p.y, m % 5 ? std::max(0.7, R * 0.006) : std::max(1.3, R * 0.012), 0,
                    2 * kPi);
        }
      },
      kWhiteInk, 0, 0.45);
  // The ring of figures lies inside the minute dots at R - 5 and moves inwards as the figures
  // grow. At R = 100 the size is 18 and the ring's radius about 80.8.
  NumeralRing(cr, d, Figures(d.numerals), {fonts.regular, s, 0, true}, R - 8 - 0.62 * s, false,
              false, kWhiteInk, 0.55);
  CentreDot(cr, d, std::max(2.0, 0.03 * R), kWhiteInk, 0.5);
}

void RomanRing(cairo_t* cr, const Dial& d, const Fonts& fonts) {
  double R = d.radius, s = std::clamp(0.15 * R, 12.0, 34.0);
  // The band is sized from the numerals. At R = 100 they are 15 high, outer is 98 and inner 73.5.
  double outer = R - 2, inner = R - 4 - 1.5 * s;
  Inked(
      cr, [&] { Circle(cr, d, outer); }, kWhiteInk, std::max(1.4, R * 0.012), 0.5);
  Inked(
      cr,
      [&] {
        Circle(cr, d, outer - 3.5);
        Circle(cr, d, inner);
      },
      kWhiteInk, std::max(0.8, R * 0.005), 0.4);
  // The figures are centred between the band's two thin circles. At R = 100 these are at 94.5 and
  // 73.5, so the numerals stand at 84.
  NumeralRing(cr, d, Figures(d.numerals), {fonts.regular, s, 0.5}, (outer - 3.5 + inner) / 2, true,
              false, kWhiteInk, 0.55);
  // Here r_out is the band's inner circle, so the ticks point from it into the open middle.
  MinuteTicks(cr, d, inner, 0.18 * s, 0.34 * s, std::max(0.8, R * 0.005), std::max(1.6, R * 0.012),
              kWhiteInk, 0.4);
  CentreDot(cr, d, std::max(2.0, 0.03 * R), kWhiteInk, 0.5);
}

void DotRing(cairo_t* cr, const Dial& d, const Fonts&) {
  double R = d.radius;
  Inked(
      cr,
      [&] {
        for (int m = 0; m < 60; ++m) {
          // Hour positions are left free for the larger dots drawn below.
          if (m % 5 == 0) continue;
          Point p = Polar(d, m * kPi / 30, R - 5);
          cairo_new_sub_path(cr);
          cairo_arc(cr, p.x, p.y, std::max(0.9, R * 0.011), 0, 2 * kPi);
        }
        double big = std::max(2.6, R * 0.05);
        for (int h = 0; h < 12; ++h) {
          // The larger dots sit further in, so that even the quarter dots stay within the radius.
          // At R = 100, big is 5 and the centres are at 92, and a quarter dot of 6.75 ends at
          // 98.75.
          Point p = Polar(d, HourAngle(h), R - 5 - big * 0.6);
          cairo_new_sub_path(cr);
          cairo_arc(cr, p.x, p.y, h % 3 ? big : big * 1.35, 0, 2 * kPi);
        }
      },
      kWhiteInk, 0, 0.5);
  CentreDot(cr, d, std::max(2.0, 0.03 * R), kWhiteInk, 0.5);
}

void Glass(cairo_t* cr, const Dial& d, const Fonts&) {
  // The order makes the layers: ticks lie under the gleam, and the brass frame comes after it and
  // covers its outer edge.
  double R = d.radius, bw = std::max(4.0, 0.055 * R);
  double in = R - bw - 3;
  MinuteTicks(cr, d, in, 0.04 * R, 0.13 * R, std::max(0.8, R * 0.005), std::max(2.2, R * 0.026),
              kWhiteInk, 0.5);
  Gleam(cr, d, R - bw, 0.22);
  Brass(cr, d, R, bw);
  CentreDot(cr, d, std::max(2.5, 0.04 * R), kBrassLight, 0.5);
}

// The pixel effect for enamel does nothing, so the disc and the brass ring must cover the map
// between them. The two enamel looks share this code and differ in their colours and in the extra
// inner ring of the cream one.
void Enamel(cairo_t* cr, const Dial& d, const Fonts& fonts, bool cream) {
  double R = d.radius, bw = std::max(3.0, 0.06 * R);
  Rgb mid = cream ? Rgb{246, 236, 208} : Rgb{251, 249, 242};
  Rgb rim = cream ? Rgb{224, 208, 170} : Rgb{226, 224, 214};
  // The gradient's starting point lies up and to the left of the centre, which makes the disc look
  // slightly domed.
  CairoPattern g(cairo_pattern_create_radial(d.cx - 0.2 * R, d.cy - 0.25 * R, 0, d.cx, d.cy, R));
  cairo_pattern_add_color_stop_rgb(g, 0, mid.r / 255, mid.g / 255, mid.b / 255);
  // Dividing the sum of two colours by 510 averages them and brings 0..255 into cairo's 0..1. For
  // cream, red is (246 + 224) / 510, about 0.92.
  cairo_pattern_add_color_stop_rgb(g, 0.75, (mid.r + rim.r) / 510, (mid.g + rim.g) / 510,
                                   (mid.b + rim.b) / 510);
  cairo_pattern_add_color_stop_rgb(g, 1, rim.r / 255, rim.g / 255, rim.b / 255);
  cairo_new_path(cr);
  // The disc reaches half a unit under the brass ring, so no line of map shows between them.
  Circle(cr, d, R - bw + 0.5);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  double track = R - bw - 3, t = std::max(4.0, 0.06 * R);
  Inked(
      cr,
      [&] {
        Circle(cr, d, track);
        Circle(cr, d, track - t);
      },
      kBlackInk, std::max(0.7, R * 0.005), 0);
  // Both tick lengths equal the distance between the two circles, so each tick joins them like the
  // sleepers of a railway track.
  MinuteTicks(cr, d, track, t, t, std::max(0.7, R * 0.005), std::max(1.4, R * 0.014), kBlackInk, 0);
  // Below a radius of 75 there are only the four quarter numerals.
  bool small = R < 75;
  double s = std::clamp(0.17 * R, 9.0, 36.0);
  if (d.numerals == Numerals::kRoman)
    NumeralRing(cr, d, Figures(d.numerals), {fonts.regular, s, 0.4}, track - t - 3 - 0.62 * s, true,
                small, kBlackInk, 0);
  else
    NumeralRing(cr, d, Figures(d.numerals), {fonts.regular, s * 1.1, 0, true},
                track - t - 3 - 0.62 * s, false, small, kBlackInk, 0);
  // This decoration needs the space inside the numerals. At R = 200 the track is at 185, the
  // numerals are 34 high and the inner circle falls at about 121.
  if (cream && R > 140) {
    // A fine inner circle and a ring of stars, as on a large regulator dial.
    double inner = track - t - 8 - 1.3 * s;
    Inked(
        cr, [&] { Circle(cr, d, inner); }, kBlackInk, 0.8, 0);
    Inked(
        cr,
        [&] {
          for (int h = 0; h < 12; ++h) {
            // The extra pi / 12 puts each small red dot midway between two hours.
            Point p = Polar(d, HourAngle(h) + kPi / 12, inner - 6);
            cairo_new_sub_path(cr);
            cairo_arc(cr, p.x, p.y, 1.6, 0, 2 * kPi);
          }
        },
        Rgb{150, 36, 28}, 0, 0);
  }
  // The brass is painted after the enamel, so it hides the disc's outer edge.
  Brass(cr, d, R, bw);
  CentreDot(cr, d, std::max(2.0, 0.035 * R), kBlackInk, 0);
}

// The frame is built from the bottom up: shadow, cross bars, hour ring, gold lines, numerals and
// boss. Each later part covers the ends of the ones before, so the order matters. The space
// between the bars is left open to the smoked map.
void Skeleton(cairo_t* cr, const Dial& d, const Fonts& fonts) {
  double R = d.radius, cw = 0.25 * R, inner = R - cw;
  double bw = std::max(4.0, 0.05 * R), boss = std::max(6.0, 0.1 * R);
  double edge = std::max(1.0, R * 0.009);
  // Every bronze part uses the same gradient across the whole dial, so the shading runs on from
  // bar to ring. The fill keeps the path so that the gold edge can follow it.
  auto bronze = [&](const std::function<void()>& path) {
    CairoPattern g(cairo_pattern_create_linear(d.cx - R, d.cy - R, d.cx + R, d.cy + R));
    cairo_pattern_add_color_stop_rgb(g, 0, 0.46, 0.36, 0.22);
    cairo_pattern_add_color_stop_rgb(g, 1, kBronze.r / 400, kBronze.g / 400, kBronze.b / 400);
    cairo_new_path(cr);
    path();
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    SetColor(cr, kGold, 0.9);
    cairo_set_line_width(cr, edge);
    cairo_stroke(cr);
  };
  // Shadow of the whole frame on the map below.
  cairo_save(cr);
  cairo_translate(cr, 3, 4);
  cairo_set_source_rgba(cr, 0.05, 0.04, 0.03, 0.45);
  cairo_new_path(cr);
  Circle(cr, d, R);
  Circle(cr, d, inner);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // The bars' shadow stops exactly where the ring's begins. The shadow is translucent, so an
  // overlap would show as a darker patch.
  for (int q = 0; q < 4; ++q) Bar(cr, d, q * kPi / 2, boss, inner, bw);
  cairo_fill(cr);
  cairo_restore(cr);
  // The bars run a little under the boss and the ring, which are painted later and hide the
  // joints.
  for (int q = 0; q < 4; ++q) bronze([&] { Bar(cr, d, q * kPi / 2, boss * 0.8, inner + 1, bw); });
  // The rule is set here because bronze() uses whatever rule is current; even-odd keeps the middle
  // of the ring open.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  bronze([&] {
    Circle(cr, d, R - 0.5);
    Circle(cr, d, inner);
  });
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  Inked(
      cr,
      [&] {
        Circle(cr, d, R - 0.22 * cw);
        Circle(cr, d, inner + 0.22 * cw);
      },
      kGold, std::max(0.7, R * 0.005), 0);
  // Open numerals: outlines only, the bronze showing inside them.
  double s = 0.62 * cw;
  // The positive outline width at the end makes NumeralRing stroke the figures. They stand in the
  // middle of the ring, between the two gold lines.
  NumeralRing(cr, d, Figures(d.numerals), {fonts.regular, s, 0.6}, R - cw / 2, true, false,
              kWhiteInk, 0, std::max(0.9, R * 0.0065));
  // The boss.
  CairoPattern g(
      cairo_pattern_create_radial(d.cx - boss * 0.35, d.cy - boss * 0.4, 0, d.cx, d.cy, boss));
  cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.86, 0.6);
  cairo_pattern_add_color_stop_rgb(g, 0.6, 0.66, 0.5, 0.26);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.3, 0.22, 0.12);
  cairo_new_path(cr);
  Circle(cr, d, boss);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  SetColor(cr, kBlackInk, 0.8);
  cairo_set_line_width(cr, 1.0);
  cairo_stroke(cr);
  Inked(
      cr, [&] { Circle(cr, d, boss * 0.3); }, kBlackInk, 0, 0);
}

void Lens(cairo_t* cr, const Dial& d, const Fonts&) {
  double R = d.radius;
  // Darker glass towards the rim, where the lens bends the light most.
  CairoPattern g(cairo_pattern_create_radial(d.cx, d.cy, 0.8 * R, d.cx, d.cy, R));
  // Inside 0.8 R the gradient keeps its first stop, which is fully transparent, so the middle of
  // the lens stays as it is.
  cairo_pattern_add_color_stop_rgba(g, 0, 0.2, 0.25, 0.3, 0);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.2, 0.25, 0.3, 0.35);
  cairo_new_path(cr);
  Circle(cr, d, R);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  double out = R - 0.07 * R - 2;
  Inked(
      cr,
      [&] {
        for (int m = 0; m < 60; ++m)
          if (m % 5) Bar(cr, d, m * kPi / 30, out - 0.05 * R, out, std::max(0.8, R * 0.008));
      },
      kBlackInk, 0, 0);
  Inked(
      cr,
      [&] {
        double w = std::max(3.0, 0.06 * R), len = 0.17 * R;
        for (int h = 0; h < 12; ++h) {
          if (h == 0) {
            // Twelve has two blocks, each 0.8 widths off the vertical. At R = 100 a block is 6
            // wide, which leaves a gap of 3.6 at the outer end.
            Bar(cr, d, -w * 0.8 / out, out - len, out, w);
            Bar(cr, d, w * 0.8 / out, out - len, out, w);
          } else {
            // Three, six and nine get the full length and the other hours 0.8 of it: 17 against
            // 13.6 at R = 100.
            Bar(cr, d, HourAngle(h), out - len * (h % 3 ? 0.8 : 1.0), out, w);
          }
        }
      },
      kBlackInk, 0, 0.25);
  Gleam(cr, d, R, 0.35);
  cairo_new_path(cr);
  // The dark rim is drawn over the gleam and covers the edge of the lens.
  Circle(cr, d, R - 1.2);
  SetColor(cr, Rgb{40, 38, 40});
  cairo_set_line_width(cr, std::max(2.0, 0.022 * R));
  cairo_stroke(cr);
  CentreDot(cr, d, std::max(2.0, 0.035 * R), kBlackInk, 0);
}

void FreeNumerals(cairo_t* cr, const Dial& d, const Fonts& fonts) {
  bool roman = d.numerals == Numerals::kRoman;
  // The numerals stand in the band between the reach of the hands and the outer radius.
  // LayoutDials keeps the radius at least 1 above the reach, so the band is positive.
  double band = d.radius - d.reach;
  double s = std::max(30.0, band * (roman ? 0.9 : 1.05));
  TextStyle style{fonts.regular, s, roman ? 1.0 : 0.0, true};
  for (int h = 0; h < 12; ++h) {
    // Scattered a little, as if set down by hand.
    double jr = (Random01(d.face, h, 401) - 0.5) * 0.25 * band,
           ja = (Random01(d.face, h, 402) - 0.5) * 0.06;
    // The last argument differs for each of the three draws, so offset, angle and turn vary
    // separately. As face and hour are the only other inputs, a numeral lands in the same place on
    // every run.
    double spin = (Random01(d.face, h, 403) - 0.5) * 0.35;
    double angle = HourAngle(h) + ja;
    Point p = Polar(d, angle, d.reach + band * 0.5 + jr);
    auto path = [&] { TextPath(cr, style, Figures(d.numerals)[h], p.x, p.y, spin); };
    // Inked can fill or stroke but not both, so the shadow is made by hand here. Each numeral is
    // finished, outline included, before the next one starts.
    cairo_save(cr);
    cairo_translate(cr, 2.5, 3);
    cairo_set_source_rgba(cr, 0.06, 0.04, 0.03, 0.45);
    cairo_new_path(cr);
    path();
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_new_path(cr);
    path();
    SetColor(cr, kWhiteInk);
    // The path is kept so that the dark outline follows the same figure.
    cairo_fill_preserve(cr);
    SetColor(cr, kBlackInk, 0.85);
    cairo_set_line_width(cr, roman ? 1.6 : 2.2);
    cairo_stroke(cr);
  }
  CentreDot(cr, d, 5, kWhiteInk, 0.5);
}

void CreamEnamel(cairo_t* cr, const Dial& d, const Fonts& fonts) { Enamel(cr, d, fonts, true); }
void WhiteEnamel(cairo_t* cr, const Dial& d, const Fonts& fonts) { Enamel(cr, d, fonts, false); }

// Smoke that keeps the given percentage of the map's light.
template <int kKeepPercent>
void Smoked(Canvas& canvas, const Dial& d) {
  // The percentage is a template argument because the table holds plain function pointers, which
  // cannot carry a value. Smoked<56> keeps 0.56 of the light.
  Smoke(canvas, d, d.radius, kKeepPercent / 100.f);
}

// Enamel is opaque: its ink covers all of the map under it.
void Opaque(Canvas&, const Dial&) {}

using S = DialStyle;
constexpr Tone kLight = Tone::kLight, kDark = Tone::kDark;
// Each row gives style, tone, pad, pad per reach, pixel effect and ink. LookOf uses the style as
// the index, so rows must follow the enum. A glass dial with a reach of 100 asks for 10 + 0.20 *
// 100 = 30 units beyond it.
constexpr DialLook kLooks[] = {
    {S::kTickRing, kDark, 8, 0.05, Smoked<56>, TickRing},
    {S::kArabicRing, kDark, 10, 0.20, Smoked<50>, ArabicRing},
    {S::kRomanRing, kDark, 10, 0.20, Smoked<46>, RomanRing},
    {S::kDotRing, kDark, 8, 0.10, Smoked<56>, DotRing},
    {S::kGlass, kDark, 10, 0.20, GlassShade, Glass},
    {S::kCreamEnamel, kLight, 10, 0.20, Opaque, CreamEnamel},
    {S::kWhiteEnamel, kLight, 10, 0.20, Opaque, WhiteEnamel},
    {S::kSkeleton, kDark, 10, 0.16, Smoked<52>, Skeleton},
    {S::kLens, kLight, 10, 0.20, LensView, Lens},
    {S::kFreeNumerals, kDark, 10, 0.28, Vignette, FreeNumerals},
};
static_assert(std::size(kLooks) == kDialStyleCount, "one entry for every style");

// Evaluated at compile time by the assertion below, so a row in the wrong place stops the build.
constexpr bool InStyleOrder() {
  for (int i = 0; i < kDialStyleCount; ++i)
    if (kLooks[i].style != DialStyle(i)) return false;
  return true;
}
static_assert(InStyleOrder(), "the entries in the order of DialStyle");

}  // namespace

// There is no range check, so style must be one of the enumerators.
const DialLook& LookOf(DialStyle style) { return kLooks[int(style)]; }

}  // namespace mapgen
