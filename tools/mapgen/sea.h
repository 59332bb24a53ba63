#pragma once
#include "mapgen/canvas.h"
#include "mapgen/geography.h"
#include "mapgen/projection.h"

namespace mapgen {

// Parchment sea inside the oval: faint horizontal engraving and the shore
// lines that run parallel to every coast.
void PaintSea(Canvas& canvas, const Projection& proj, const Geography& geo);

}  // namespace mapgen
