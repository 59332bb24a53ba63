#pragma once
#include "canvas.h"
#include "geography.h"
#include "projection.h"

// Hand-tinted countries with engraved hatching and stippled coasts, then the
// coast outlines and dotted borders.
void PaintLand(Canvas& canvas, const Projection& proj, const World& world, const Geography& geo);
