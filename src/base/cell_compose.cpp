/*
 * Widens 24-bit rows into a 32-bit buffer whose first pixel is the top left corner of r. Without
 * cells each row is one conversion; otherwise the source is chosen once per cell and holds for the
 * cell's part of r.
 */
#include "base/cell_compose.h"

#include <algorithm>

#include "base/pixel_rows.h"

namespace px {

void ComposeCells(const Rect& r, int cellSize, const PixelRows& shared, const OwnCells* cells,
                  uint8_t* out, size_t stride) {
  if (!cells) {
    for (int row = r.top; row < r.bottom; ++row)
      bmp::WidenPixels24To32(shared.Row(row) + 3 * r.left, out + size_t(row - r.top) * stride,
                             r.Width());
    return;
  }
  // Division finds the first cell touched: with cells of 32 and r.left 40, column 1 starts at 32,
  // so its own rows are read from pixel 8.
  for (int cellRow = r.top / cellSize; cellRow * cellSize < r.bottom; ++cellRow) {
    const int cellTop = cellRow * cellSize;
    const int top = std::max(r.top, cellTop), bottom = std::min(r.bottom, cellTop + cellSize);
    for (int col = r.left / cellSize; col * cellSize < r.right; ++col) {
      const int cellLeft = col * cellSize;
      const PixelRows own = cells->Shown(cellRow, col, r);
      const int left = std::max(r.left, cellLeft), right = std::min(r.right, cellLeft + cellSize);
      for (int row = top; row < bottom; ++row)
        bmp::WidenPixels24To32(
            own.first ? own.Row(row - cellTop) + 3 * (left - cellLeft) : shared.Row(row) + 3 * left,
            out + size_t(row - r.top) * stride + 4 * size_t(left - r.left), right - left);
    }
  }
}

}  // namespace px
