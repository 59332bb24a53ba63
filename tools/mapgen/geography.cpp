/*
 * Turns the world atlas into per-pixel fields for the map: land coverage, country index, and
 * distances to land, sea and borders. LoadWorld reads the shapes, picks tints and finds the shared
 * borders. Rasterize draws the shapes with cairo at one pixel to the unit and runs the distance
 * transform over the result. Refine then takes that coarse result to a finer scale, drawing the
 * shapes again but interpolating the distances.
 */
#include "mapgen/geography.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>

#include "mapgen/cairo_ref.h"
#include "mapgen/noise.h"
#include "mapgen/parallel.h"

namespace mapgen {

World LoadWorld(const std::string& atlas_dir, int palette_size) {
  World w;
  w.topology = LoadTopology(atlas_dir + "/countries-50m.json");
  auto take = [&](const char* name) {
    auto it = w.topology.objects.find(name);
    if (it == w.topology.objects.end())
      throw std::runtime_error(std::string("world-atlas has no object ") + name);
    return it->second;
  };
  w.countries = take("countries");
  w.land = take("land");
  w.tint = TintCountries(w.countries, palette_size);
  // A set counts a country once even if it uses an arc twice, so two users really are two
  // countries. Arcs with a single user, such as coasts, are not borders.
  std::map<int, std::set<size_t>> users;
  for (size_t c = 0; c < w.countries.size(); ++c)
    for (int a : w.countries[c].arcs) users[a].insert(c);
  for (const auto& [arc, who] : users)
    if (who.size() >= 2) w.border_arcs.push_back(arc);
  return w;
}

// Greedy colouring: countries that share an arc are neighbours, and each country takes the tint
// least used among its already tinted neighbours. Two neighbours share a tint only when every tint
// is taken. palette_size must be above 0.
std::vector<int> TintCountries(const std::vector<Shape>& countries, int palette_size) {
  std::map<int, std::vector<size_t>> users;
  for (size_t c = 0; c < countries.size(); ++c)
    for (int a : countries[c].arcs) users[a].push_back(c);
  std::vector<std::set<size_t>> next(countries.size());
  for (const auto& [arc, who] : users)
    for (size_t i : who)
      for (size_t j : who)
        if (i != j) next[i].insert(j);
  // Most-connected first; ties by a fixed hash so the look is not alphabetical.
  std::vector<size_t> order(countries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (next[a].size() != next[b].size()) return next[a].size() > next[b].size();
    return Hash3(int(a), 7, 11) < Hash3(int(b), 7, 11);
  });
  std::vector<int> tint(countries.size(), -1);
  for (size_t c : order) {
    std::vector<int> taken(size_t(palette_size), 0);
    for (size_t n : next[c])
      if (tint[n] >= 0) taken[size_t(tint[n])]++;
    int start = int(Hash3(int(c), 3, 5) % uint32_t(palette_size));
    int best = start;
    for (int k = 0; k < palette_size; ++k) {
      int t = (start + k) % palette_size;
      // The strict comparison keeps the first of equals, counted from start. With counts 1, 0, 2,
      // 0 and start 2, tint 3 wins over tint 1.
      if (taken[size_t(t)] < taken[size_t(best)]) best = t;
    }
    tint[c] = best;
  }
  return tint;
}

void AddLinePath(cairo_t* cr, const std::vector<std::vector<Point>>& pieces) {
  for (const auto& pts : pieces) {
    if (pts.size() < 2) continue;
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  }
}

// For filling, every projected piece is closed so that it bounds an area. For stroking, a ring
// that was cut into pieces stays open, as closing it would draw a line along the cut.
void AddShapePath(cairo_t* cr, const Projection& proj, const Shape& shape, bool for_fill) {
  for (const Polygon& poly : shape.polygons)
    for (const Ring& ring : poly) {
      auto pieces = ProjectLine(proj, ring, true);
      if (for_fill) {
        for (const auto& pts : pieces) {
          if (pts.size() < 3) continue;
          cairo_move_to(cr, pts[0].x, pts[0].y);
          for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
          cairo_close_path(cr);
        }
      } else {
        bool whole = pieces.size() == 1 && ring.size() > 2 && ring.front().lon == ring.back().lon &&
                     ring.front().lat == ring.back().lat;
        AddLinePath(cr, pieces);
        if (whole) cairo_close_path(cr);
      }
    }
}

// One-dimensional squared distance transform (Felzenszwalb and Huttenlocher):
// the lower envelope of the parabolas rooted at every sample.
static void Edt1d(const double* f, int n, double* d, int* v, double* z) {
  // The caller supplies room for n entries in d and v and n + 1 in z, with n at least 1. v lists
  // the samples whose parabolas form the envelope, and z[k] is where the k-th one takes over.
  const double inf = std::numeric_limits<double>::infinity();
  int k = 0;
  v[0] = 0;
  z[0] = -inf;
  z[1] = inf;
  // Gives the position where the parabolas of p and q meet. With zeros at 0 and 4 it is 16 / 8 =
  // 2.
  auto cross = [&](int q, int p) {
    return ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p));
  };
  for (int q = 1; q < n; ++q) {
    double s = cross(q, v[k]);
    // A parabola that would take over before its own start is hidden and dropped. z[0] is minus
    // infinity, so k stops at 0.
    while (s <= z[k]) {
      --k;
      s = cross(q, v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = inf;
  }
  // The second sweep reads the envelope from left to right. For samples 0, far, far, 0 the
  // takeover is at 1.5 and the squared distances are 0, 1, 1, 0.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    double dq = double(q - v[k]);
    d[q] = dq * dq + f[v[k]];
  }
}

// Gives each pixel's distance, in pixels, to the nearest nonzero feature pixel, and 0 on the
// feature itself. If there is no feature at all, the result is a huge finite number, about 1e15.
std::vector<float> DistanceTransform(const std::vector<uint8_t>& feature, int width, int height) {
  const double far = 1e30;  // finite, so the envelope arithmetic stays defined
  std::vector<double> grid(size_t(width) * height);
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = feature[i] ? 0.0 : far;
  // Columns first, then rows; each line is independent.
  ParallelRows(width, [&](int x) {
    // The buffers are made per line because lines may run at the same time.
    std::vector<double> f(static_cast<size_t>(height)), d(static_cast<size_t>(height)),
        z(static_cast<size_t>(height) + 1);
    std::vector<int> v(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) f[size_t(y)] = grid[size_t(y) * width + x];
    Edt1d(f.data(), height, d.data(), v.data(), z.data());
    for (int y = 0; y < height; ++y) grid[size_t(y) * width + x] = d[size_t(y)];
  });
  std::vector<float> out(grid.size());
  ParallelRows(height, [&](int y) {
    std::vector<double> d(static_cast<size_t>(width)), z(static_cast<size_t>(width) + 1);
    std::vector<int> v(static_cast<size_t>(width));
    const double* row = &grid[size_t(y) * width];
    Edt1d(row, width, d.data(), v.data(), z.data());
    for (int x = 0; x < width; ++x)
      out[size_t(y) * width + x] = float(std::sqrt(std::min(d[size_t(x)], far)));
  });
  return out;
}

namespace {

// Land coverage 0..255 (antialiased), at `scale` pixels to the unit.
std::vector<uint8_t> RasterLand(const World& world, const Projection& proj, int width, int height,
                                int scale) {
  CairoSurface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
  // The device scale enlarges the drawing, so the projection can stay in units.
  if (scale != 1) cairo_surface_set_device_scale(mask, scale, scale);
  {
    CairoContext cr(cairo_create(mask));
    // Even-odd leaves inner rings, such as lakes, unfilled. All land goes into one path and one
    // fill.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    for (const Shape& s : world.land) AddShapePath(cr, proj, s, true);
    cairo_fill(cr);
  }
  cairo_surface_flush(mask);
  std::vector<uint8_t> land(size_t(width) * height);
  const unsigned char* data = cairo_image_surface_get_data(mask);
  int stride = cairo_image_surface_get_stride(mask);
  // Copied row by row because cairo may pad its rows beyond the width.
  for (int y = 0; y < height; ++y)
    std::copy(data + size_t(y) * stride, data + size_t(y) * stride + width,
              &land[size_t(y) * width]);
  return land;
}

// Country index per pixel, -1 for sea.
std::vector<int16_t> RasterCountries(const World& world, const Projection& proj, int width,
                                     int height, int scale) {
  CairoSurface ids(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  if (scale != 1) cairo_surface_set_device_scale(ids, scale, scale);
  {
    CairoContext cr(cairo_create(ids));
    // Antialiasing would blend two ids at a border into the number of some other country.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    for (size_t c = 0; c < world.countries.size(); ++c) {
      // Ids start at 1 so that black stays free for the sea. Country 299 has id 300, stored as
      // green 1 and blue 44.
      uint32_t id = uint32_t(c + 1);
      cairo_set_source_rgb(cr, ((id >> 16) & 255) / 255.0, ((id >> 8) & 255) / 255.0,
                           (id & 255) / 255.0);
      AddShapePath(cr, proj, world.countries[c], true);
      cairo_fill(cr);
    }
  }
  cairo_surface_flush(ids);
  std::vector<int16_t> country(size_t(width) * height);
  const unsigned char* data = cairo_image_surface_get_data(ids);
  int stride = cairo_image_surface_get_stride(ids);
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    // The top byte of an RGB24 pixel is unused and must be masked off. Taking away 1 then turns
    // sea into -1.
    for (int x = 0; x < width; ++x)
      country[size_t(y) * width + x] = int16_t(int(row[x] & 0xFFFFFF) - 1);
  }
  return country;
}

// A field of the coarse rasters read at the fine pixels: bilinear between
// the coarse samples, each of which stands at its pixel's index in units.
std::vector<float> Finer(const std::vector<float>& coarse, int cw, int ch, int width, int height,
                         int scale) {
  std::vector<float> fine(size_t(width) * height);
  ParallelRows(height, [&](int y) {
    // Maps a fine pixel's centre to a coarse index. At scale 2, row 3 gives 1.25, a quarter of the
    // way from row 1 to row 2.
    float fy = std::clamp((y + 0.5f) / float(scale) - 0.5f, 0.f, float(ch - 1));
    // Held at ch - 2 so that the row below exists; on the last row ty becomes 1 instead. The
    // coarse field must be at least 2 by 2.
    int y0 = std::min(int(fy), ch - 2);
    float ty = fy - float(y0);
    for (int x = 0; x < width; ++x) {
      float fx = std::clamp((x + 0.5f) / float(scale) - 0.5f, 0.f, float(cw - 1));
      int x0 = std::min(int(fx), cw - 2);
      float tx = fx - float(x0);
      const float* p = &coarse[size_t(y0) * cw + x0];
      float top = p[0] + (p[1] - p[0]) * tx, bottom = p[cw] + (p[cw + 1] - p[cw]) * tx;
      fine[size_t(y) * width + x] = top + (bottom - top) * ty;
    }
  });
  return fine;
}

}  // namespace

Geography Rasterize(const World& world, const Projection& proj, int width, int height) {
  Geography g;
  g.width = width;
  g.height = height;
  const size_t n = size_t(width) * height;
  g.land = RasterLand(world, proj, width, height, 1);
  g.country = RasterCountries(world, proj, width, height, 1);

  std::vector<uint8_t> is_land(n), is_sea(n), is_edge(n, 0);
  for (size_t i = 0; i < n; ++i) {
    // A pixel counts as land from about half coverage.
    is_land[i] = g.land[i] >= 128;
    is_sea[i] = !is_land[i];
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      size_t i = g.Index(x, y);
      if (!is_land[i]) continue;
      int16_t c = g.country[i];
      auto differs = [&](int xx, int yy) {
        // The picture's edge does not count as a border, while a coast does, because a sea
        // neighbour differs.
        if (xx < 0 || yy < 0 || xx >= width || yy >= height) return false;
        size_t j = g.Index(xx, yy);
        return !is_land[j] || g.country[j] != c;
      };
      if (differs(x + 1, y) || differs(x - 1, y) || differs(x, y + 1) || differs(x, y - 1))
        is_edge[i] = 1;
    }
  g.to_land = DistanceTransform(is_land, width, height);
  g.to_sea = DistanceTransform(is_sea, width, height);
  g.to_border = DistanceTransform(is_edge, width, height);
  return g;
}

// The coarse geography must come from the same world and projection. Its distances are only
// interpolated, so they stay in units and are not multiplied by scale.
Geography Refine(const Geography& coarse, const World& world, const Projection& proj, int scale) {
  Geography g;
  g.width = coarse.width * scale;
  g.height = coarse.height * scale;
  g.land = RasterLand(world, proj, g.width, g.height, scale);
  g.country = RasterCountries(world, proj, g.width, g.height, scale);
  g.to_land = Finer(coarse.to_land, coarse.width, coarse.height, g.width, g.height, scale);
  g.to_sea = Finer(coarse.to_sea, coarse.width, coarse.height, g.width, g.height, scale);
  g.to_border = Finer(coarse.to_border, coarse.width, coarse.height, g.width, g.height, scale);
  return g;
}

}  // namespace mapgen
