#pragma once
#include "canvas.h"
#include "geography.h"
#include "projection.h"

// Parchment sea inside the oval: faint horizontal engraving and the shore
// lines that run parallel to every coast.
void PaintSea(Canvas& canvas, const Projection& proj, const Geography& geo);
