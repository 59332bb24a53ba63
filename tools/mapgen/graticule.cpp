/*
 * Rules the map's net of geographic lines and the scaled band round its oval. The path helpers
 * only add to the current cairo path; the caller sets ink and pen, then strokes or fills.
 * PaintGraticule clips to the oval and lays the thin net first, the stronger lines on top.
 * PaintFrame has no clip, since its band lies outside the oval.
 */
#include "mapgen/graticule.h"

#include <cmath>
#include <vector>

#include "mapgen/palette.h"

namespace mapgen {

namespace {

void Parallel(cairo_t* cr, const Projection& proj, double lat) {
  Point w = proj.Forward(-180, lat), e = proj.Forward(180, lat);
  cairo_move_to(cr, w.x, w.y);
  cairo_line_to(cr, e.x, e.y);
}

void Meridian(cairo_t* cr, const Projection& proj, double lon) {
  // One-degree steps from 90 north to 90 south; the move at the pole starts a new subpath, so
  // successive meridians are not joined.
  for (int k = 0; k <= 180; ++k) {
    Point p = proj.Forward(lon, 90.0 - k);
    if (k == 0)
      cairo_move_to(cr, p.x, p.y);
    else
      cairo_line_to(cr, p.x, p.y);
  }
}

// Points of an ellipse around the oval's centre, by equal steps of arc
// length, so that graduations along it have equal size.
std::vector<Point> EllipseByArc(const Projection& proj, double a, double b, int count) {
  const int fine = 20000;
  std::vector<double> len(fine + 1, 0.0);
  // len[i] is the length of the curve up to step i, added up from short chords.
  for (int i = 1; i <= fine; ++i) {
    double t0 = 2 * kPi * (i - 1) / fine, t1 = 2 * kPi * i / fine;
    len[size_t(i)] = len[size_t(i - 1)] + std::hypot(a * (std::cos(t1) - std::cos(t0)),
                                                     b * (std::sin(t1) - std::sin(t0)));
  }
  std::vector<Point> out;
  size_t j = 0;
  for (int k = 0; k < count; ++k) {
    // The wanted lengths only grow with k, so j never has to go back. The angle is interpolated
    // between steps j and j + 1; the 1e-12 guards against a step of no length. With 360 points, k
    // = 90 wants a quarter of the length and lands at a quarter turn.
    double want = len[fine] * k / count;
    while (j < size_t(fine) && len[j + 1] < want) ++j;
    double t = 2 * kPi * (double(j) + (want - len[j]) / (len[j + 1] - len[j] + 1e-12)) / fine;
    out.push_back({proj.cx + a * std::cos(t), proj.cy + b * std::sin(t)});
  }
  return out;
}

void Ellipse(cairo_t* cr, const Projection& proj, double a, double b) {
  cairo_save(cr);
  cairo_translate(cr, proj.cx, proj.cy);
  // Scaling a unit circle gives the ellipse; the restore comes before the caller strokes, so the
  // pen is not stretched with it.
  cairo_scale(cr, a, b);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

}  // namespace

void PaintGraticule(Canvas& canvas, const Projection& proj) {
  CairoContext cr(cairo_create(canvas.surface()));
  Ellipse(cr, proj, proj.a, proj.b);
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);

  SetColor(cr, ink::kEngraving, 0.42);
  cairo_set_line_width(cr, 1.0);
  for (int lat = -80; lat <= 80; lat += 10)
    if (lat != 0) Parallel(cr, proj, lat);
  for (int lon = -165; lon <= 165; lon += 15) Meridian(cr, proj, lon);
  // One stroke for the whole net, so the translucent ink does not darken where lines cross.
  cairo_stroke(cr);

  // Tropics and polar circles: a red line with a fine black one beside it.
  const double circles[] = {23.44, -23.44, 66.56, -66.56};
  for (double lat : circles) {
    SetColor(cr, ink::kRed, 0.85);
    cairo_set_line_width(cr, 2.4);
    Parallel(cr, proj, lat);
    cairo_stroke(cr);
    SetColor(cr, ink::kEngraving, 0.6);
    cairo_set_line_width(cr, 0.8);
    Point w = proj.Forward(-180, lat);
    // The black line covers 2.2 to 3.0 units below the parallel and the red one ends at 1.2, so
    // one unit shows between them.
    cairo_move_to(cr, w.x, w.y + 2.6);
    cairo_line_to(cr, proj.cx * 2 - w.x, w.y + 2.6);
    cairo_stroke(cr);
  }

  // The equator: a graduated band, one cell per five degrees.
  const double half = 3.0;
  Point w = proj.Forward(-180, 0);
  double span = (proj.cx - w.x) * 2;
  for (int k = 0; k < 72; ++k) {
    double x0 = w.x + span * k / 72.0;
    if (k % 2 == 0)
      SetColor(cr, ink::kRed, 0.9);
    else
      SetColor(cr, ink::kPaper, 0.9);
    cairo_rectangle(cr, x0, proj.cy - half, span / 72.0, 2 * half);
    cairo_fill(cr);
  }
  SetColor(cr, ink::kEngraving, 0.9);
  cairo_set_line_width(cr, 1.0);
  cairo_move_to(cr, w.x, proj.cy - half);
  cairo_line_to(cr, w.x + span, proj.cy - half);
  cairo_move_to(cr, w.x, proj.cy + half);
  cairo_line_to(cr, w.x + span, proj.cy + half);
  cairo_stroke(cr);
  // The prime meridian a little stronger.
  cairo_set_line_width(cr, 1.4);
  SetColor(cr, ink::kEngraving, 0.55);
  Meridian(cr, proj, 0);
  cairo_stroke(cr);
  canvas.Flush();
}

void PaintFrame(Canvas& canvas, const Projection& proj) {
  CairoContext cr(cairo_create(canvas.surface()));
  const double a = proj.a, b = proj.b, fw = kFrameWidth;
  // Ground of the band.
  Ellipse(cr, proj, a + fw, b + fw);
  Ellipse(cr, proj, a, b);
  // Both ellipses run the same way round, so the default winding rule would fill the oval as well;
  // even-odd leaves it empty.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, Rgb{196, 168, 112});
  cairo_fill(cr);
  // Graduation: alternate dark and light cells in the middle of the band.
  const int cells = 360;
  std::vector<Point> in = EllipseByArc(proj, a + 5, b + 5, cells);
  std::vector<Point> out = EllipseByArc(proj, a + 11, b + 11, cells);
  for (int k = 0; k < cells; k += 2) {
    int k1 = (k + 1) % cells;
    cairo_move_to(cr, in[size_t(k)].x, in[size_t(k)].y);
    cairo_line_to(cr, in[size_t(k1)].x, in[size_t(k1)].y);
    cairo_line_to(cr, out[size_t(k1)].x, out[size_t(k1)].y);
    cairo_line_to(cr, out[size_t(k)].x, out[size_t(k)].y);
    cairo_close_path(cr);
  }
  SetColor(cr, ink::kEngraving, 0.92);
  cairo_fill(cr);
  // Ruled edges: heavy outside, fine inside, and the two lines of the scale.
  cairo_set_line_width(cr, 2.6);
  // Shifting the line by half the pen width puts the edge of the ink exactly on the band's rim.
  Ellipse(cr, proj, a + fw - 1.3, b + fw - 1.3);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.6);
  Ellipse(cr, proj, a + 0.8, b + 0.8);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 0.9);
  Ellipse(cr, proj, a + 5, b + 5);
  cairo_stroke(cr);
  Ellipse(cr, proj, a + 11, b + 11);
  cairo_stroke(cr);
  canvas.Flush();
}

}  // namespace mapgen
