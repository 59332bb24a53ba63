// The oval world: parallels are equally spaced straight lines, meridians are
// half-ellipses, the 180th meridian is the rim. The oval is stretched to
// fill the band, centred on Greenwich, and both its ends stay clear of the
// picture's side edges, so the seam of the band falls into the clouds.
#pragma once
#include <vector>

#include "mapgen/topojson.h"

namespace mapgen {

struct Point {
  double x, y;
};

struct Projection {
  double cx, cy;  // centre of the oval in picture pixels
  double a, b;    // semi-axes of the map oval (the 180th meridian and the poles)

  Point Forward(double lon, double lat) const;
  // False outside the oval.
  bool Inverse(double x, double y, double* lon, double* lat) const;
  // 1 on the rim, below 1 inside.
  double Radius(double x, double y) const;
};

// The projection of the picture, for a picture of the given size.
Projection PictureProjection(int width, int height);

// Width in pixels of the graduated frame around the oval.
constexpr double kFrameWidth = 16.0;

// Projects a line of points, adding points where a straight lon/lat step
// would bend. A step across the 180th meridian starts a new piece; for a
// closed ring the last piece continues into the first, so every piece of a
// ring begins and ends on the rim (or is the whole ring).
std::vector<std::vector<Point>> ProjectLine(const Projection& p, const Ring& line, bool closed);

}  // namespace mapgen
