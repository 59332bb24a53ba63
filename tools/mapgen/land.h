#pragma once
#include "mapgen/canvas.h"
#include "mapgen/geography.h"
#include "mapgen/projection.h"

namespace mapgen {

// Hand-tinted countries with engraved hatching and stippled coasts, then the
// coast outlines and dotted borders.
void PaintLand(Canvas& canvas, const Projection& proj, const World& world, const Geography& geo);

}  // namespace mapgen
