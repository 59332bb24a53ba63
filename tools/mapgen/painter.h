#pragma once
#include <string>

#include "mapgen/canvas.h"

namespace mapgen {

// Paints the whole picture, layer by layer. Throws on missing data or fonts.
void PaintMap(Canvas& canvas, const std::string& atlas_dir);

}  // namespace mapgen
