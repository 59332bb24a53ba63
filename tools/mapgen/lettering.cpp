/*
 * Letters the map: place names straight onto the picture, and two parchment tablets with a title
 * and a motto. Text is drawn as outlines, so one path can be stroked for a pale rim and then
 * filled with ink. Cartouche paints from back to front and covers what lies under it, so Words
 * must follow it. All places are fixed picture coordinates.
 */
#include "mapgen/lettering.h"

#include <cmath>

#include "mapgen/palette.h"
#include "mapgen/text.h"

namespace mapgen {

namespace {

enum class Cut { kCapitals, kItalic, kSmallCaps };

struct Name {
  const char* text;
  double x, y;  // centre, picture pixels (kept clear of the dials)
  double size;
  double tracking;
  double angle;  // radians, 0 = level
  Cut cut;
};

// Continents in spaced roman capitals, seas in italic, as the engravers did.
const Name kNames[] = {
    {"AMERICA", 1500, 176, 60, 24, 0, Cut::kCapitals},
    {"Septentrionalis", 1520, 232, 28, 3, 0, Cut::kItalic},
    {"AMERICA MERIDIONALIS", 1714, 800, 22, 5, -kPi / 2, Cut::kCapitals},
    {"EUROPA", 2630, 256, 48, 18, -0.03, Cut::kCapitals},
    {"AFRICA", 2660, 588, 42, 16, 0, Cut::kCapitals},
    {"ASIA", 3470, 222, 66, 40, 0, Cut::kCapitals},
    {"TARTARIA", 3960, 262, 30, 12, 0, Cut::kSmallCaps},
    {"Oceanus Atlanticus", 2058, 370, 32, 5, kPi / 2, Cut::kItalic},
    {"Mare Pacificum", 1160, 1000, 42, 8, 0, Cut::kItalic},
    {"Mare del Zur", 4160, 948, 34, 6, 0, Cut::kItalic},
    {"Oceanus Æthiopicus", 2600, 958, 36, 6, 0, Cut::kItalic},
    {"Mare Indicum", 3420, 932, 36, 6, 0, Cut::kItalic},
    {"Mare Glaciale", 2260, 96, 28, 6, 0, Cut::kItalic},
    {"TERRA AVSTRALIS INCOGNITA", 2503, 1112, 32, 16, 0, Cut::kCapitals},
};

cairo_font_face_t* FaceOf(const Fonts& f, Cut c) {
  switch (c) {
    case Cut::kCapitals: return f.regular;
    case Cut::kItalic: return f.italic;
    case Cut::kSmallCaps: return f.capitals;
  }
  return f.regular;
}

// A cartouche: a parchment tablet with cut-in corners and a double rule,
// a volute curling out of each side.
void Cartouche(cairo_t* cr, double x0, double y0, double x1, double y1) {
  const double c = 16;
  auto tablet = [&](double inset) {
    // The corner radius shrinks with the inset, 16 at the rim, 13.3 at 4.5 and 11.2 at 8, so the
    // nested rules keep a similar gap round the corners.
    double a = x0 + inset, b = x1 - inset, t = y0 + inset, u = y1 - inset, r = c - inset * 0.6;
    cairo_new_path(cr);
    cairo_move_to(cr, a + r, t);
    cairo_line_to(cr, b - r, t);
    // The arc is centred on the corner itself and runs backwards from pi to pi / 2, through the
    // inside of the tablet, which cuts the corner in instead of rounding it.
    cairo_arc_negative(cr, b, t, r, kPi, kPi / 2);
    cairo_line_to(cr, b, u - r);
    cairo_arc_negative(cr, b, u, r, 3 * kPi / 2, kPi);
    cairo_line_to(cr, a + r, u);
    cairo_arc_negative(cr, a, u, r, 0, -kPi / 2);
    cairo_line_to(cr, a, t + r);
    cairo_arc_negative(cr, a, t, r, kPi / 2, 0);
    cairo_close_path(cr);
  };
  auto volute = [&](double cx, double cy, double dir, double turn) {
    // A spiral of falling radius, drawn as a thick engraved line.
    cairo_new_path(cr);
    for (int i = 0; i <= 80; ++i) {
      // Over 80 steps the angle reaches 9.6 radians, about one and a half turns, while the radius
      // falls from 15 to 2.4. The sign of turn sets the way it winds.
      double a = turn * i * 0.12, r = 15 * (1 - i / 95.0);
      double px = cx + dir * r * std::cos(a), py = cy + r * std::sin(a);
      if (i == 0)
        cairo_move_to(cr, px, py);
      else
        cairo_line_to(cr, px, py);
    }
  };
  double ym = (y0 + y1) / 2;
  cairo_save(cr);
  // The shadow is the tablet's shape moved right and down, painted first so that the rest covers
  // it.
  cairo_translate(cr, 5, 6);
  tablet(0);
  cairo_set_source_rgba(cr, 0.04, 0.05, 0.08, 0.42);
  cairo_fill(cr);
  cairo_restore(cr);
  for (int side = 0; side < 2; ++side) {
    double dir = side ? 1 : -1, ex = side ? x1 : x0;
    for (int k = -1; k <= 1; k += 2) {
      // A centre 10 outside the edge with radius 16 reaches 6 units under the tablet, which is
      // painted later and hides the overlap. Offsets of 17 from the middle leave 2 units between
      // the pair.
      double cx = ex + dir * 10, cy = ym + k * 17;
      cairo_new_path(cr);
      cairo_arc(cr, cx, cy, 16, 0, 2 * kPi);
      SetColor(cr, Rgb{208, 182, 128});
      cairo_fill_preserve(cr);
      SetColor(cr, ink::kEngraving);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
      volute(cx, cy, dir, -k);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  }
  CairoPattern g(cairo_pattern_create_linear(0, y0, 0, y1));
  cairo_pattern_add_color_stop_rgb(g, 0, 0.90, 0.82, 0.63);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.80, 0.70, 0.50);
  tablet(0);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  SetColor(cr, ink::kEngraving);
  cairo_set_line_width(cr, 2.6);
  cairo_stroke(cr);
  // A wash of red inside the outer rule, as a colourist would add, then the
  // fine inner rule.
  tablet(4.5);
  // Centred on the 4.5 inset, the red covers 2.75 to 6.25, clear of the outer rule's 1.3 and of
  // the inner rule at 8.
  SetColor(cr, ink::kRed, 0.6);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  tablet(8);
  SetColor(cr, ink::kEngraving);
  cairo_set_line_width(cr, 0.9);
  cairo_stroke(cr);
}

void Words(cairo_t* cr, const TextStyle& s, const char* text, double x, double y, Rgb ink_colour) {
  cairo_new_path(cr);
  TextPath(cr, s, text, x, y);
  SetColor(cr, ink_colour);
  cairo_fill(cr);
}

}  // namespace

void PaintNames(Canvas& canvas, const Fonts& fonts) {
  CairoContext cr(cairo_create(canvas.surface()));
  for (const Name& n : kNames) {
    TextStyle s{FaceOf(fonts, n.cut), n.size, n.tracking};
    // A faint pale ground under the letters keeps them legible over the
    // hatching without hiding it.
    cairo_new_path(cr);
    TextPath(cr, s, n.text, n.x, n.y, n.angle);
    SetColor(cr, ink::kPaper, 0.5);
    cairo_set_line_width(cr, 3.0);
    // Half the pen falls outside the letters, a rim of 1.5 units; the path is kept, and the ink
    // then fills over the inner half.
    cairo_stroke_preserve(cr);
    SetColor(cr, ink::kEngraving, 0.92);
    cairo_fill(cr);
  }
  canvas.Flush();
}

void PaintCartouches(Canvas& canvas, const Fonts& fonts) {
  CairoContext cr(cairo_create(canvas.surface()));
  Cartouche(cr, 290, 26, 820, 160);
  // 555 is the middle of 290 and 820, as 4440 is of 4190 and 4690 below; words and tablet have to
  // be moved together.
  Words(cr, {fonts.regular, 31, 3.5}, "TYPVS ORBIS TERRARVM", 555, 72, ink::kEngraving);
  Words(cr, {fonts.italic, 25, 1.5}, "una hora per orbem universum", 555, 118, Rgb{120, 40, 28});
  Cartouche(cr, 4190, 26, 4690, 160);
  Words(cr, {fonts.regular, 38, 8}, "TEMPVS FVGIT", 4440, 74, ink::kEngraving);
  Words(cr, {fonts.italic, 25, 1.5}, "et orbis volvitur", 4440, 120, Rgb{120, 40, 28});
  canvas.Flush();
}

}  // namespace mapgen
