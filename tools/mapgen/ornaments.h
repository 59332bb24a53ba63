#pragma once
#include "mapgen/canvas.h"
#include "mapgen/fonts.h"
#include "mapgen/geography.h"
#include "mapgen/projection.h"

namespace mapgen {

// Rows of little engraved hills along the great mountain chains. Which hills
// stand where is decided on `layout`, the rasters at scale 1, so that every
// size of the picture has the same ones.
void PaintMountains(Canvas& canvas, const Projection& proj, const Geography& layout);

// A few small sailing ships in open water.
void PaintShips(Canvas& canvas);

// Compass roses of sixteen points in the lower cloud corners.
void PaintCompassRoses(Canvas& canvas, const Fonts& fonts);

}  // namespace mapgen
