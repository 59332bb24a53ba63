// Reader for TopoJSON topologies (as world-atlas ships them): shared arcs,
// optionally quantized and delta-encoded, stitched into polygon rings.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace mapgen {

struct GeoPoint {
  double lon, lat;
};
using Ring = std::vector<GeoPoint>;
using Polygon = std::vector<Ring>;  // outer ring first, then holes

struct Shape {
  std::string id;
  std::string name;
  std::vector<Polygon> polygons;
  std::vector<int> arcs;  // indices of the arcs this shape uses (direction dropped)
};

struct Topology {
  std::vector<std::vector<GeoPoint>> arcs;  // decoded to longitude/latitude
  std::map<std::string, std::vector<Shape>> objects;
};

// Throws std::runtime_error on malformed input.
Topology ParseTopology(const std::string& json_text);
Topology LoadTopology(const std::string& path);

}  // namespace mapgen
