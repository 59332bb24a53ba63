#pragma once
#include "mapgen/canvas.h"
#include "mapgen/fonts.h"
#include "mapgen/geography.h"
#include "mapgen/projection.h"

namespace mapgen {

// Rows of little engraved hills along the great mountain chains.
void PaintMountains(Canvas& canvas, const Projection& proj, const Geography& geo);

// A few small sailing ships in open water.
void PaintShips(Canvas& canvas);

// Compass roses of sixteen points in the lower cloud corners.
void PaintCompassRoses(Canvas& canvas, const Fonts& fonts);

}  // namespace mapgen
