#include "base/line_extent.h"

#include <algorithm>
#include <cmath>

#include "base/pending_changes.h"

namespace px {

Rect LineBox(int x0, int y0, int x1, int y1, int penWidth) {
  const int m = LineMargin(penWidth);
  return Rect{std::min(x0, x1) - m, std::min(y0, y1) - m, std::max(x0, x1) + m + 1,
              std::max(y0, y1) + m + 1};
}

bool LineCrosses(int x0, int y0, int x1, int y1, int margin, const Rect& cell) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double cx = (cell.left + cell.right - 1) / 2.0, cy = (cell.top + cell.bottom - 1) / 2.0;
  const double halfDiagonal = std::hypot(cell.Width(), cell.Height()) / 2.0 + margin;
  const double cross = (cx - x0) * dy - (cy - y0) * dx;  // distance times the length
  return cross * cross <= halfDiagonal * halfDiagonal * (dx * dx + dy * dy);
}

std::vector<Rect> ChangedLineParts(const std::vector<LineShape>& before,
                                   const std::vector<LineShape>& after, const Rect& area,
                                   int cell) {
  // A pixel's colour follows from the picture underneath and the lines
  // over it, in order. Where no differing line (old or new) can reach, the
  // lines over a pixel are the same ones in the same order.
  PendingChanges parts(cell);
  auto add = [&](const LineShape& l) {
    ForLineCells(l, cell, area, [&](Rect r) { parts.Add(r); });
  };
  const size_t n = std::max(before.size(), after.size());
  for (size_t i = 0; i < n; ++i) {
    const bool inBefore = i < before.size(), inAfter = i < after.size();
    if (inBefore && inAfter && before[i] == after[i]) continue;
    if (inBefore) add(before[i]);
    if (inAfter) add(after[i]);
  }
  return parts.Take();
}

}  // namespace px
