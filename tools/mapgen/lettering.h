#pragma once
#include "mapgen/canvas.h"
#include "mapgen/fonts.h"
#include "mapgen/projection.h"

namespace mapgen {

// Latin names of the continents and seas, placed between the dials.
void PaintNames(Canvas& canvas, const Fonts& fonts);

// The title cartouche and the motto cartouche in the upper cloud corners.
void PaintCartouches(Canvas& canvas, const Fonts& fonts);

}  // namespace mapgen
