#pragma once
#include "canvas.h"
#include "fonts.h"
#include "geography.h"
#include "projection.h"

// Rows of little engraved hills along the great mountain chains.
void PaintMountains(Canvas& canvas, const Projection& proj, const Geography& geo);

// A few small sailing ships in open water.
void PaintShips(Canvas& canvas);

// Compass roses of sixteen points in the lower cloud corners.
void PaintCompassRoses(Canvas& canvas, const Fonts& fonts);
