// The world as the painters need it: the countries and coasts from
// world-atlas, and per-pixel rasters of land, country and distances.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mapgen/projection.h"
#include "mapgen/topojson.h"

namespace mapgen {

struct World {
  Topology topology;
  std::vector<Shape> countries;
  std::vector<Shape> land;
  std::vector<int> tint;         // per country: index into the land palette
  std::vector<int> border_arcs;  // arcs between two countries
};

// Reads countries-50m.json from the world-atlas directory. Throws on error.
World LoadWorld(const std::string& atlas_dir, int palette_size);

// Gives neighbouring countries (those sharing an arc) different tints.
std::vector<int> TintCountries(const std::vector<Shape>& countries, int palette_size);

// Rasters of the canvas's pixels; the distances are in picture units.
struct Geography {
  int width = 0, height = 0;
  std::vector<uint8_t> land;     // land coverage 0..255 (antialiased)
  std::vector<int16_t> country;  // country index, -1 for sea
  std::vector<float> to_land;    // sea pixels: distance to the coast
  std::vector<float> to_sea;     // land pixels: distance to the coast
  std::vector<float> to_border;  // land pixels: distance to a border or coast

  size_t Index(int x, int y) const { return size_t(y) * size_t(width) + size_t(x); }
  bool IsLand(int x, int y) const { return land[Index(x, y)] >= 128; }
};

// Rasters of width x height pixels, one to the unit.
Geography Rasterize(const World& world, const Projection& proj, int width, int height);

// The rasters at `scale` pixels to the unit: land and countries drawn at
// that size, the distances read from the coarse rasters between their
// samples. Which pixel is land decides where the distances start, and a
// finer grid would find islands a unit grid misses; taken from the coarse
// rasters, the shore lines and the coastal stipple keep their places at
// every size.
Geography Refine(const Geography& coarse, const World& world, const Projection& proj, int scale);

// Euclidean distance from every pixel to the nearest pixel whose feature
// flag is set (0 on those pixels).
std::vector<float> DistanceTransform(const std::vector<uint8_t>& feature, int width, int height);

// Adds the rings of a shape to the current cairo path: closed pieces for
// filling, or open ones for stroking (so no line runs along the rim).
void AddShapePath(cairo_t* cr, const Projection& proj, const Shape& shape, bool for_fill);
// Adds a polyline, broken where it crosses the 180th meridian.
void AddLinePath(cairo_t* cr, const std::vector<std::vector<Point>>& pieces);

}  // namespace mapgen
