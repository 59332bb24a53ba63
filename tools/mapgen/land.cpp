/*
 * Tints and engraves the land pixel by pixel, then draws borders and coasts over it with cairo.
 * PaintLand blends LandColor's result into what the canvas already holds, so whatever shows
 * through at the coast must be painted before. The rasters in geo are indexed with canvas pixels
 * and must have the canvas's size.
 */
#include "mapgen/land.h"

#include <cmath>

#include "mapgen/noise.h"
#include "mapgen/palette.h"
#include "mapgen/parallel.h"

namespace mapgen {

namespace {

Rgb LandColor(const Canvas& canvas, const Geography& geo, const World& world, int x, int y,
              double lat) {
  size_t i = geo.Index(x, y);
  float fx = canvas.Sample(x), fy = canvas.Sample(y);
  int scale = canvas.scale();
  int c = geo.country[i];
  Rgb tint = c >= 0 ? ink::kTints[world.tint[size_t(c)]] : ink::kTints[0];
  if (lat < -60) tint = ink::kPolar;
  // The wash pools along the borders and thins out inland, unevenly.
  float band = geo.to_border[i];
  float blot = Fbm(fx / 70.f, fy / 70.f, 3, 201, 0);
  // The reversed edges make the step 1 within 2 units of a border and 0 beyond 11, so the wash
  // falls from about 0.82 to 0.42, give or take 0.14.
  float wash = 0.42f + 0.14f * blot + 0.40f * Smoothstep(11.f, 2.f, band);
  Rgb paper = ink::kPaper * (1.f + 0.08f * (Random01(x, y, 202) - 0.5f) +
                             0.04f * Fbm(fx / 30.f, fy / 30.f, 2, 206, 0));
  Rgb col = Multiply(paper, Mix(Rgb{255, 255, 255}, tint, Clamp01(wash)));

  // Relief hatching: diagonal lines where the "ground" noise rises, crossed
  // where it rises most; a sparse stipple over everything.
  float relief = Fbm(fx / 120.f, fy / 120.f, 4, 203, 0);
  float u = (fx + fy * 0.75f) / 3.4f;
  // Distance to the nearest whole u, scaled back: u = 1.4 gives 0.4 * 3.4 = 1.36, and the largest
  // possible value is 1.7.
  float off = std::fabs(u - std::round(u)) * 3.4f;
  float hatch = LineCover(1.1f, off, scale) * Smoothstep(-0.12f, 0.3f, relief);
  float v = (fx - fy * 1.3f) / 3.8f;
  float off2 = std::fabs(v - std::round(v)) * 3.8f;
  float cross = LineCover(1.0f, off2, scale) * Smoothstep(0.2f, 0.45f, relief);
  col = Mix(col, ink::kEngraving, 0.30f * hatch + 0.22f * cross);
  if (Random01(x, y, 205) < 0.05f) col = Mix(col, ink::kEngraving, 0.3f);

  // Stipple shading along the coast, thinning inland.
  float to_sea = geo.to_sea[i];
  // The chance is 55% at the shore, about 20% at 5 units and 1.5% at 18, so the cut there hardly
  // shows.
  if (to_sea < 18.f && Random01(x, y, 204) < 0.55f * std::exp(-to_sea / 5.f))
    col = Mix(col, ink::kEngraving, 0.5f);
  return col;
}

}  // namespace

void PaintLand(Canvas& canvas, const Projection& proj, const World& world, const Geography& geo) {
  const int w = canvas.width();
  // Rows may run at the same time; each call writes only its own row.
  ParallelRows(canvas.height(), [&](int y) {
    uint32_t* row = canvas.Row(y);
    double lat = (proj.cy - canvas.Centre(y)) / proj.b * 90.0;
    for (int x = 0; x < w; ++x) {
      size_t i = geo.Index(x, y);
      if (geo.land[i] == 0 || proj.Radius(canvas.Centre(x), canvas.Centre(y)) > 1.0) continue;
      float a = geo.land[i] / 255.f;
      Rgb land = LandColor(canvas, geo, world, x, y, lat);
      row[x] = Pack(a >= 1.f ? land : Mix(Unpack(row[x]), land, a));
    }
  });
  // The rows were written behind cairo's back; it has to know before it draws on them.
  canvas.MarkDirty();

  CairoContext cr(cairo_create(canvas.surface()));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Dotted borders, from the arcs two countries share.
  const double dots[] = {0.01, 3.0};
  // Dashes of almost no length leave only the round caps: dots 1.5 wide about every 3 units.
  cairo_set_dash(cr, dots, 2, 0);
  cairo_set_line_width(cr, 1.5);
  SetColor(cr, ink::kEngraving, 0.75);
  for (int arc : world.border_arcs) {
    AddLinePath(cr, ProjectLine(proj, world.topology.arcs[size_t(arc)], false));
    cairo_stroke(cr);
  }
  cairo_set_dash(cr, nullptr, 0, 0);
  // Coasts.
  cairo_set_line_width(cr, 1.3);
  SetColor(cr, ink::kEngraving, 0.95);
  for (const Shape& s : world.land) AddShapePath(cr, proj, s, false);
  cairo_stroke(cr);
  canvas.Flush();
}

}  // namespace mapgen
