#pragma once
#include "canvas.h"
#include "fonts.h"
#include "projection.h"

// Latin names of the continents and seas, placed between the dials.
void PaintNames(Canvas& canvas, const Fonts& fonts);

// The title cartouche and the motto cartouche in the upper cloud corners.
void PaintCartouches(Canvas& canvas, const Fonts& fonts);
