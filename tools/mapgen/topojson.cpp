/*
 * Parses TopoJSON text into decoded arcs and named lists of shapes. The arcs are decoded first,
 * because the rings of every geometry are then stitched together from indices into them.
 * Geometries are walked recursively, and each shape gathers its polygons along with the arcs they
 * used. Errors from the JSON library and bad arc indices both reach the caller as
 * std::runtime_error.
 */
#include "mapgen/topojson.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace mapgen {

using nlohmann::json;

namespace {

std::vector<std::vector<GeoPoint>> DecodeArcs(const json& topo) {
  bool quantized = topo.contains("transform");
  double sx = 1, sy = 1, tx = 0, ty = 0;
  if (quantized) {
    const json& t = topo.at("transform");
    sx = t.at("scale").at(0).get<double>();
    sy = t.at("scale").at(1).get<double>();
    tx = t.at("translate").at(0).get<double>();
    ty = t.at("translate").at(1).get<double>();
  }
  std::vector<std::vector<GeoPoint>> arcs;
  for (const json& arc : topo.at("arcs")) {
    std::vector<GeoPoint> pts;
    // The running sum restarts for each arc. With scale 0.01 and translate -180, x deltas of 10
    // and 3 decode to -179.9 and -179.87.
    double x = 0, y = 0;
    for (const json& p : arc) {
      double px = p.at(0).get<double>(), py = p.at(1).get<double>();
      if (quantized) {
        x += px;  // positions are deltas from the previous one
        y += py;
        pts.push_back({x * sx + tx, y * sy + ty});
      } else {
        pts.push_back({px, py});
      }
    }
    arcs.push_back(std::move(pts));
  }
  return arcs;
}

// A ring lists arc indices; ~i (negative) walks arc i backwards. Consecutive
// arcs share their end point, which is kept once.
Ring StitchRing(const json& refs, const std::vector<std::vector<GeoPoint>>& arcs,
                std::vector<int>& used) {
  Ring ring;
  for (const json& r : refs) {
    int i = r.get<int>();
    bool reversed = i < 0;
    // The complement keeps arc 0 reversible: -1 means arc 0 backwards, -3 means arc 2 backwards.
    int index = reversed ? ~i : i;
    if (index < 0 || size_t(index) >= arcs.size())
      throw std::runtime_error("arc index out of range");
    // An arc visited twice is listed twice.
    used.push_back(index);
    const auto& arc = arcs[size_t(index)];
    size_t n = arc.size();
    for (size_t k = 0; k < n; ++k) {
      const GeoPoint& p = reversed ? arc[n - 1 - k] : arc[k];
      // Only the joint between arcs is dropped; the last arc's end point stays, so a closed ring
      // repeats its first point at the end.
      if (k == 0 && !ring.empty()) continue;
      ring.push_back(p);
    }
  }
  return ring;
}

Polygon StitchPolygon(const json& rings, const std::vector<std::vector<GeoPoint>>& arcs,
                      std::vector<int>& used) {
  Polygon poly;
  for (const json& r : rings) poly.push_back(StitchRing(r, arcs, used));
  return poly;
}

void AddGeometry(const json& g, const std::vector<std::vector<GeoPoint>>& arcs,
                 std::vector<Shape>& out) {
  // A null or absent type becomes an empty string; such a geometry is still kept below, as a shape
  // without polygons.
  std::string type =
      g.contains("type") && g["type"].is_string() ? g["type"].get<std::string>() : "";
  if (type == "GeometryCollection") {
    // Nested collections are flattened into the same list in document order; the collection's own
    // id and properties are not carried over.
    for (const json& child : g.at("geometries")) AddGeometry(child, arcs, out);
    return;
  }
  Shape s;
  // Numeric ids become their JSON text, so 840 is stored as "840".
  if (g.contains("id")) s.id = g["id"].is_string() ? g["id"].get<std::string>() : g["id"].dump();
  if (g.contains("properties") && g["properties"].is_object())
    s.name = g["properties"].value("name", "");
  if (type == "Polygon") {
    s.polygons.push_back(StitchPolygon(g.at("arcs"), arcs, s.arcs));
  } else if (type == "MultiPolygon") {
    for (const json& p : g.at("arcs")) s.polygons.push_back(StitchPolygon(p, arcs, s.arcs));
  } else if (!type.empty()) {
    return;  // lines and points carry no area
  }
  out.push_back(std::move(s));
}

}  // namespace

Topology ParseTopology(const std::string& text) {
  json topo;
  try {
    topo = json::parse(text);
    if (topo.value("type", "") != "Topology") throw std::runtime_error("not a TopoJSON topology");
    Topology result;
    result.arcs = DecodeArcs(topo);
    for (const auto& [name, object] : topo.at("objects").items()) {
      std::vector<Shape> shapes;
      AddGeometry(object, result.arcs, shapes);
      result.objects[name] = std::move(shapes);
    }
    return result;
  } catch (const json::exception& e) {
    throw std::runtime_error(std::string("bad TopoJSON: ") + e.what());
  }
}

Topology LoadTopology(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream buf;
  buf << in.rdbuf();
  return ParseTopology(buf.str());
}

}  // namespace mapgen
