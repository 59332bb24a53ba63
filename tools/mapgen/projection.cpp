/*
 * Converts between longitude and latitude and picture pixels on an oval, and cuts lines where they
 * cross the 180th meridian. Forward and Inverse share one rule: height depends on latitude alone,
 * and longitude is scaled by the half-width of the oval at that height.
 */
#include "mapgen/projection.h"

#include <algorithm>
#include <cmath>

namespace mapgen {

Point Projection::Forward(double lon, double lat) const {
  double t = std::clamp(lat / 90.0, -1.0, 1.0);
  // At latitude 45, t is 0.5 and half about 0.866; at a pole half is 0, so all longitudes meet in
  // one point.
  double half = std::sqrt(std::max(0.0, 1.0 - t * t));
  return {cx + a * (lon / 180.0) * half, cy - b * t};
}

bool Projection::Inverse(double x, double y, double* lon, double* lat) const {
  double t = (cy - y) / b;
  // Leaving out the poles themselves keeps half above zero for the division below.
  if (t <= -1.0 || t >= 1.0) return false;
  double half = std::sqrt(1.0 - t * t);
  double l = (x - cx) / (a * half) * 180.0;
  if (l < -180.0 || l > 180.0) return false;
  *lon = l;
  *lat = t * 90.0;
  return true;
}

double Projection::Radius(double x, double y) const {
  double u = (x - cx) / a, v = (y - cy) / b;
  return std::sqrt(u * u + v * v);
}

Projection PictureProjection(int width, int height) {
  // The frame's outer edge keeps 70 px of cloud at each end and 8 px above
  // and below.
  double outer_a = width / 2.0 - 70.0, outer_b = height / 2.0 - 8.0;
  // A picture of 5006 by 1200 gives a = 2433 - 16 = 2417 and b = 592 - 16 = 576.
  return {width / 2.0, height / 2.0, outer_a - kFrameWidth, outer_b - kFrameWidth};
}

std::vector<std::vector<Point>> ProjectLine(const Projection& p, const Ring& line, bool closed) {
  std::vector<std::vector<Point>> pieces(1);
  bool split = false;
  for (size_t i = 0; i < line.size(); ++i) {
    const GeoPoint& g = line[i];
    if (i > 0) {
      const GeoPoint& prev = line[i - 1];
      double dlon = g.lon - prev.lon, dlat = g.lat - prev.lat;
      if (std::fabs(dlon) > 180.0) {
        split = true;
        pieces.emplace_back();
      } else {
        int steps = int(std::ceil(std::max(std::fabs(dlon), std::fabs(dlat)) / 1.0));
        for (int k = 1; k < steps; ++k) {
          double t = double(k) / steps;
          pieces.back().push_back(p.Forward(prev.lon + dlon * t, prev.lat + dlat * t));
        }
      }
    }
    pieces.back().push_back(p.Forward(g.lon, g.lat));
  }
  if (closed && split && pieces.size() > 1) {
    // The ring's start lies inside a piece: join the tail to the head.
    auto& head = pieces.front();
    auto tail = std::move(pieces.back());
    pieces.pop_back();
    // A closed ring is expected to repeat its first point at the end, so the head's first point is
    // skipped as a duplicate.
    tail.insert(tail.end(), head.begin() + 1, head.end());
    head = std::move(tail);
  }
  return pieces;
}

}  // namespace mapgen
