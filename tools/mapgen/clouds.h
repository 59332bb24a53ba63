#pragma once
#include "mapgen/canvas.h"
#include "mapgen/projection.h"

namespace mapgen {

// Blue-grey billowing clouds outside the oval. The cloud pattern repeats
// with the picture's width, so the right edge continues into the left one.
void PaintClouds(Canvas& canvas, const Projection& proj);

// The dark rules down the left edge and near the right edge.
void PaintEdgeRules(Canvas& canvas);

}  // namespace mapgen
