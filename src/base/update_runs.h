// How a paint of an update region made of many small pieces (the strokes a
// hand tick moved, the strip a scroll leaves) is split: a paint costs more
// per call than per pixel, so nearby pieces go together, a band of rows
// and a run of pieces at a time, over what the band holds of them; a
// region of many pieces, or of pieces covering much of their box, goes as
// its box in one paint. The caller clips the paint to the region itself.
// Platform-free.
#pragma once
#include <cstddef>
#include <vector>

#include "base/rect.h"

namespace px {

struct UpdateSplit {
  // The region is painted in parts only when it has at most this many
  // pieces...
  size_t maxPieces;
  // ...and they cover less than 1 / shareOfBox of their bounding box.
  int shareOfBox;
  // Bands of this many rows, counted from row 0...
  int bandRows;
  // ...and within a band, pieces further apart than this many columns go
  // apart.
  int gap;
};

// Whether the pieces of a region (apart from one another, within box) are
// to be painted in parts rather than as box.
bool PaintInParts(const std::vector<Rect>& pieces, const Rect& box, const UpdateSplit& split);

// The rectangles to paint for the pieces: band by band from the top, left to
// right within a band, each the box of a run of pieces' parts in that band
// whose columns lie at most split.gap apart. They cover every pixel of the
// pieces, lie within their bands, and do not overlap. out is replaced.
void UpdateRuns(const std::vector<Rect>& pieces, const UpdateSplit& split, std::vector<Rect>& out);

}  // namespace px
