#pragma once
#include "mapgen/canvas.h"
#include "mapgen/projection.h"

namespace mapgen {

// Ruled lines of latitude and longitude; the equator graduated, the tropics
// and polar circles in red.
void PaintGraticule(Canvas& canvas, const Projection& proj);

// The graduated frame around the oval, drawn over the edge of the clouds.
void PaintFrame(Canvas& canvas, const Projection& proj);

}  // namespace mapgen
