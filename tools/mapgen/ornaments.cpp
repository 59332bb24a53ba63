/*
 * Draws the decorations that go over the painted map: hills along the mountain chains, sailing
 * ships and compass roses. PaintMountains first collects its hills, jittered by hashed numbers so
 * that they fall the same on each run, then sorts and draws them. It reads the land's colours back
 * from the canvas, so the land must be painted before. Ships and roses stand at fixed places and
 * read nothing back.
 */
#include "mapgen/ornaments.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mapgen/noise.h"
#include "mapgen/palette.h"
#include "mapgen/text.h"

namespace mapgen {

namespace {

// The chains as rough lines of longitude and latitude.
const std::vector<std::vector<GeoPoint>> kRanges = {
    {{-150, 62},
     {-140, 61},
     {-132, 58},
     {-125, 54},
     {-118, 50},
     {-113, 45},
     {-109, 40},
     {-106, 35},
     {-105, 31}},
    {{-106, 28}, {-103, 23}, {-99, 19}},
    {{-76, 9},
     {-77, 3},
     {-78, -3},
     {-75, -11},
     {-70, -17},
     {-68, -24},
     {-70, -31},
     {-71, -39},
     {-72, -47},
     {-72, -52}},
    {{-84, 34}, {-80, 37}, {-77, 40}, {-73, 43}, {-69, 46}},
    {{6, 44.5}, {8, 46}, {11, 47}, {14, 47}},
    {{-1.5, 43}, {2, 42.6}},
    {{18, 49.3}, {22, 49}, {25, 47.5}, {25, 45.5}, {22, 45}},
    {{40, 43.5}, {44, 42.5}, {48, 41}},
    {{59, 68}, {60, 62}, {59, 57}, {58, 52}},
    {{-8, 31}, {-4, 33}, {2, 35}, {8, 36}},
    {{38, 14}, {39, 9}, {37, 6}},
    {{27, -32}, {29, -29}, {31, -26}},
    {{45, 36}, {48, 33}, {52, 30}, {56, 27}},
    {{72, 36}, {76, 34}, {80, 31}, {84, 29}, {88, 28}, {92, 28}, {95, 28}},
    {{78, 36.5}, {84, 36}, {90, 36}, {96, 35}},
    {{70, 41}, {76, 42}, {82, 43}, {88, 43}},
    {{86, 50}, {90, 50}, {96, 51}, {102, 51}},
    {{6, 60}, {9, 62}, {13, 65}, {16, 68}, {19, 69.5}},
    {{146, -16}, {147, -21}, {150, -26}, {151, -31}, {148, -36}},
    {{100, 27}, {102, 22}, {103, 18}},
    {{130, 62}, {138, 64}, {148, 65}, {160, 66}},
};

// x, y is the middle of the foot and h the height, in picture units; y grows downwards, so the top
// lies at y - h.
struct Hill {
  double x, y, h;
  Rgb ground;  // the land under it, so the hill hides the ones behind
};

void DrawHill(cairo_t* cr, const Hill& m) {
  double w = m.h * 1.25, x = m.x, y = m.y, h = m.h;
  // Adds the curve from the left foot over the top to the right foot without closing it: the fill
  // closes it, the final ink line leaves the foot open.
  auto outline = [&] {
    cairo_move_to(cr, x - w / 2, y);
    cairo_curve_to(cr, x - w * 0.3, y - h * 0.45, x - w * 0.12, y - h, x + w * 0.02, y - h);
    cairo_curve_to(cr, x + w * 0.16, y - h, x + w * 0.32, y - h * 0.4, x + w / 2, y);
  };
  cairo_new_path(cr);
  outline();
  cairo_close_path(cr);
  SetColor(cr, m.ground * 1.04f);
  cairo_fill(cr);
  cairo_move_to(cr, x + w * 0.02, y - h);
  cairo_curve_to(cr, x + w * 0.16, y - h, x + w * 0.32, y - h * 0.4, x + w / 2, y);
  cairo_line_to(cr, x + w * 0.05, y);
  cairo_close_path(cr);
  SetColor(cr, m.ground * 0.72f);
  cairo_fill(cr);
  // Shaded east flank: short strokes from the ridge down to the foot.
  cairo_set_line_width(cr, 0.8);
  SetColor(cr, ink::kEngraving, 0.85);
  for (int k = 1; k <= 5; ++k) {
    double t = k / 6.0;
    // For k = 3, t is 0.5: the stroke starts 0.24 w right of the middle at height 0.46 h and ends
    // on the foot at 0.12 w.
    cairo_move_to(cr, x + w * 0.05 + w * 0.38 * t, y - h * (1 - t) * 0.92);
    cairo_line_to(cr, x + w * 0.02 + w * 0.2 * t, y);
  }
  cairo_stroke(cr);
  cairo_new_path(cr);
  outline();
  cairo_set_line_width(cr, 1.1);
  cairo_stroke(cr);
  // A short shadow at the foot.
  cairo_move_to(cr, x + w * 0.1, y + 1);
  cairo_line_to(cr, x + w * 0.75, y + 1);
  cairo_set_line_width(cr, 0.8);
  cairo_stroke(cr);
}

// The mean colour of the pixels of one unit square.
Rgb UnitColour(const Canvas& canvas, int ux, int uy) {
  const int s = canvas.scale();
  if (s == 1) return canvas.At(ux, uy);
  Rgb sum;
  // At scale 2 the unit (10, 5) covers pixels 20 and 21 across and 10 and 11 down, and the sum is
  // divided by 4.
  for (int y = uy * s; y < (uy + 1) * s; ++y)
    for (int x = ux * s; x < (ux + 1) * s; ++x) sum = sum + canvas.At(x, y);
  return sum * (1.f / float(s * s));
}

}  // namespace

// geo is indexed with whole picture units, so it has to be the raster of one pixel to the unit
// even when the canvas is finer.
void PaintMountains(Canvas& canvas, const Projection& proj, const Geography& geo) {
  std::vector<Hill> hills;
  int n = 0;
  for (const auto& range : kRanges)
    for (size_t i = 0; i + 1 < range.size(); ++i) {
      Point a = proj.Forward(range[i].lon, range[i].lat),
            b = proj.Forward(range[i + 1].lon, range[i + 1].lat);
      double len = std::hypot(b.x - a.x, b.y - a.y);
      // About one hill per 13 units: a 40-unit piece gets 3, and a very short one still gets 1.
      int steps = std::max(1, int(len / 13));
      // n runs on across all chains and past skipped hills, so each hill keeps its own random
      // numbers and dropping one does not move the others.
      for (int k = 0; k < steps; ++k, ++n) {
        double t = (k + Random01(n, 1, 501) * 0.6) / steps;
        // Moves the hill up to 5 units up or down, and 0.3 of that sideways.
        double side = (Random01(n, 2, 501) - 0.5) * 10;
        Hill m{a.x + (b.x - a.x) * t + side * 0.3,
               a.y + (b.y - a.y) * t + side,
               12 + 8 * Random01(n, 3, 501),
               {}};
        int px = int(m.x), py = int(m.y);
        // The bounds test must come first, as Index does no checking of its own. Hills closer than
        // 4 units to the sea are left out.
        if (px < 0 || py < 0 || px >= geo.width || py >= geo.height ||
            geo.to_sea[geo.Index(px, py)] < 4)
          continue;
        // Sampled about halfway up the hill while no hill has been drawn yet, so the colour is the
        // land's and not a neighbour's. The row is held at 0 for hills near the top edge.
        m.ground = UnitColour(canvas, px, std::max(0, py - int(m.h / 2)));
        hills.push_back(m);
      }
    }
  // Back to front, so the nearer hills overlap the farther ones.
  std::stable_sort(hills.begin(), hills.end(),
                   [](const Hill& p, const Hill& q) { return p.y < q.y; });
  CairoContext cr(cairo_create(canvas.surface()));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const Hill& m : hills) DrawHill(cr, m);
  canvas.Flush();
}

// A three-masted ship under sail, `s` pixels from keel to masthead,
// heading left when dir is -1.
static void Ship(cairo_t* cr, double x, double y, double s, double dir) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // 100 units of the drawing become s, and the pen widths shrink or grow with it; a dir of -1
  // mirrors the ship. Heights above the waterline are negative.
  cairo_scale(cr, dir * s / 100.0, s / 100.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Waves at the waterline.
  SetColor(cr, ink::kEngraving, 0.8);
  cairo_set_line_width(cr, 1.6);
  for (int k = 0; k < 4; ++k) {
    double wx = -70 + k * 40;
    cairo_move_to(cr, wx, 4);
    cairo_curve_to(cr, wx + 8, -2, wx + 16, -2, wx + 24, 4);
  }
  cairo_stroke(cr);
  // Hull: high stern on the right, a bow sprit to the left.
  cairo_move_to(cr, -58, -14);
  cairo_curve_to(cr, -40, 2, 30, 4, 50, -6);
  cairo_line_to(cr, 56, -30);
  cairo_line_to(cr, 34, -24);
  cairo_line_to(cr, -40, -18);
  cairo_close_path(cr);
  SetColor(cr, Rgb{92, 62, 38});
  cairo_fill_preserve(cr);
  SetColor(cr, ink::kEngraving);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  cairo_move_to(cr, -50, -13);
  cairo_curve_to(cr, -20, -6, 20, -6, 52, -14);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_move_to(cr, -56, -16);
  cairo_line_to(cr, -84, -34);
  cairo_stroke(cr);
  // Masts with bellying square sails.
  const double masts[3][2] = {{-28, 70}, {6, 88}, {36, 64}};
  for (const auto& m : masts) {
    double mx = m[0], top = -20 - m[1];
    SetColor(cr, ink::kEngraving);
    cairo_set_line_width(cr, 1.8);
    cairo_move_to(cr, mx, -20);
    cairo_line_to(cr, mx, top - 6);
    cairo_stroke(cr);
    for (int k = 0; k < 2; ++k) {
      // Each sail takes 0.42 of the mast's height and the second begins at 0.48, which leaves a
      // small gap. On the middle mast they run from -108 to -71 and from -66 to -29, above the
      // deck at -20. The lower one is wider, 18 to a side against 15.
      double y0 = top + k * m[1] * 0.48, y1 = y0 + m[1] * 0.42, half = 15 - k * -3;
      cairo_move_to(cr, mx - half, y0);
      cairo_line_to(cr, mx + half, y0);
      // Both side edges swing towards positive x, so the sail looks filled by wind.
      cairo_curve_to(cr, mx + half + 6, (y0 + y1) / 2, mx + half + 4, y1, mx + half, y1);
      cairo_line_to(cr, mx - half, y1);
      cairo_curve_to(cr, mx - half + 4, y1, mx - half + 6, (y0 + y1) / 2, mx - half, y0);
      cairo_close_path(cr);
      SetColor(cr, Rgb{226, 210, 170});
      cairo_fill_preserve(cr);
      SetColor(cr, ink::kEngraving);
      cairo_set_line_width(cr, 1.3);
      cairo_stroke(cr);
      // Shading on the sail's far side.
      cairo_set_line_width(cr, 0.8);
      for (int h = 1; h <= 3; ++h) {
        double yy = y0 + (y1 - y0) * h / 4.0;
        cairo_move_to(cr, mx + half * 0.35, yy);
        cairo_line_to(cr, mx + half + 3, yy);
      }
      cairo_stroke(cr);
    }
    // A pennant.
    cairo_move_to(cr, mx, top - 6);
    cairo_line_to(cr, mx - 16, top - 2);
    cairo_line_to(cr, mx, top + 1);
    cairo_close_path(cr);
    SetColor(cr, ink::kRed);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

void PaintShips(Canvas& canvas) {
  CairoContext cr(cairo_create(canvas.surface()));
  Ship(cr, 690, 672, 44, 1);
  Ship(cr, 1440, 1000, 54, -1);
  Ship(cr, 2965, 996, 50, 1);
  canvas.Flush();
}

static void Rose(cairo_t* cr, const Fonts& fonts, double cx, double cy, double r) {
  auto point = [&](double angle, double len, double half_width, Rgb dark, Rgb light) {
    // A kite split down its spine: one half inked, one half left pale.
    double s = std::sin(angle), c = std::cos(angle);
    // Angles count clockwise from straight up: 0 points to the top, pi / 2 to the right. The kite
    // is widest at 22% of its length.
    double tx = cx + len * s, ty = cy - len * c;
    double wx = half_width * c, wy = half_width * s;
    double mx = cx + len * 0.22 * s, my = cy - len * 0.22 * c;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, mx - wx, my - wy);
    cairo_line_to(cr, tx, ty);
    cairo_close_path(cr);
    SetColor(cr, light);
    cairo_fill_preserve(cr);
    SetColor(cr, ink::kEngraving);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, mx + wx, my + wy);
    cairo_line_to(cr, tx, ty);
    cairo_close_path(cr);
    SetColor(cr, dark);
    cairo_fill_preserve(cr);
    SetColor(cr, ink::kEngraving);
    cairo_stroke(cr);
  };
  // Shadow and rings.
  cairo_new_path(cr);
  cairo_arc(cr, cx + 4, cy + 5, r * 0.86, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 0.05, 0.05, 0.08, 0.35);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.86, 0, 2 * kPi);
  SetColor(cr, Rgb{222, 200, 150});
  cairo_fill_preserve(cr);
  SetColor(cr, ink::kEngraving);
  cairo_set_line_width(cr, 2.0);
  cairo_stroke(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * kPi);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
  for (int k = 0; k < 64; ++k) {
    double a = k * 2 * kPi / 64, s = std::sin(a), c = std::cos(a);
    // Even ticks reach the outer ring at 0.86 r, odd ones stop at 0.8 r.
    double r0 = r * 0.74, r1 = r * (k % 2 ? 0.8 : 0.86);
    cairo_move_to(cr, cx + r0 * s, cy - r0 * c);
    cairo_line_to(cr, cx + r1 * s, cy - r1 * c);
  }
  cairo_stroke(cr);
  const Rgb paper{236, 224, 190};
  // Short points go first and long ones last, so the larger cover the roots of the smaller. Taking
  // only odd k skips directions that a later loop draws: of 16, the 8 at odd multiples of 22.5
  // degrees remain, and of 8, the 4 diagonals.
  for (int k = 0; k < 16; ++k)
    if (k % 2) point(k * kPi / 8, r * 0.5, r * 0.05, Rgb{120, 130, 96}, paper);
  for (int k = 0; k < 8; ++k)
    if (k % 2) point(k * kPi / 4, r * 0.68, r * 0.08, Rgb{70, 86, 112}, paper);
  for (int k = 0; k < 4; ++k)
    point(k * kPi / 2, r * 1.0, r * 0.11, k == 0 ? ink::kRed : ink::kEngraving, paper);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.06, 0, 2 * kPi);
  SetColor(cr, Rgb{212, 180, 104});
  cairo_fill_preserve(cr);
  SetColor(cr, ink::kEngraving);
  cairo_stroke(cr);
  // The cardinal letters outside the ring.
  TextStyle s{fonts.regular, r * 0.2, 0};
  const char* letters[4] = {"N", "O", "S", "W"};
  // Starting at 1 leaves north to its red point alone.
  for (int k = 1; k < 4; ++k) {
    double a = k * kPi / 2, d = r * 0.99;
    cairo_new_path(cr);
    // The distance comes to 0.99 * 1.06, about 1.05 r, just beyond the tips of the long points,
    // and each letter is turned by its own angle.
    TextPath(cr, s, letters[k], cx + d * std::sin(a) * 1.06, cy - d * std::cos(a) * 1.06, a);
    SetColor(cr, ink::kEngraving);
    cairo_fill(cr);
  }
}

void PaintCompassRoses(Canvas& canvas, const Fonts& fonts) {
  CairoContext cr(cairo_create(canvas.surface()));
  Rose(cr, fonts, 470, 1078, 100);
  Rose(cr, fonts, 4560, 1078, 100);
  canvas.Flush();
}

}  // namespace mapgen
