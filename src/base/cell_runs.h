// How a paint of an area of a picture with cells of its own (cell_compose.h)
// reaches the screen: runs of rows without such cells go straight from the
// shared rows; in runs with them, the columns of cells that show are
// composed first and the rest goes straight. The cost of a paint is in its
// calls rather than in the bytes moved, so a small area goes in one call,
// and nearby columns are composed together. Platform-free.
#pragma once
#include <cstddef>

#include "base/cell_compose.h"
#include "base/rect.h"

namespace px {

// Paints a picture's pixels on a surface, a rectangle (picture
// coordinates) a call.
class RunPainter {
 public:
  // r straight from the shared rows.
  virtual void Straight(const Rect& r) = 0;
  // r composed from the cells and the shared rows (ComposeCells).
  virtual void Composed(const Rect& r) = 0;

 protected:
  ~RunPainter() = default;
};

struct CellRuns {
  int cellSize;
  // An area of at most this many pixels goes in one call, composed whole
  // where a cell shows in it.
  long long composeWhole;
};

// Paints s (within the picture; cells null: none has pixels of its own)
// through to: every pixel of s once, rows of cells top to bottom, left to
// right within them. A composed rectangle spans at most two rows of cells
// unless it is the whole of a small area, which bounds the memory it is
// composed in.
void PaintCellRuns(const Rect& s, const CellRuns& runs, const OwnCells* cells, RunPainter& to);

}  // namespace px
