#pragma once
#include "canvas.h"
#include "projection.h"

// Ruled lines of latitude and longitude; the equator graduated, the tropics
// and polar circles in red.
void PaintGraticule(Canvas& canvas, const Projection& proj);

// The graduated frame around the oval, drawn over the edge of the clouds.
void PaintFrame(Canvas& canvas, const Projection& proj);
