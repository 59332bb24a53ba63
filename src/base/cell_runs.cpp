#include "base/cell_runs.h"

#include <algorithm>

namespace px {

void PaintCellRuns(const Rect& s, const CellRuns& runs, const OwnCells* cells, RunPainter& to) {
  if (s.Empty()) return;
  if (!cells) return to.Straight(s);
  const int k = runs.cellSize;
  // Only cells whose pixels differ in s count: elsewhere a cell holds the
  // shared pixels (a strip a step uncovers often crosses a dial's cells
  // beside its hands).
  auto shows = [&](int row, int col) { return cells->Shown(row, col, s).first != nullptr; };
  auto hasCells = [&](int row) {
    for (int col = s.left / k; col * k < s.right; ++col)
      if (shows(row, col)) return true;
    return false;
  };
  const int last = (s.bottom - 1) / k;
  // A small area (the strip a step uncovers, a piece of a hand tick):
  // composing a few thousand pixels costs less than a call more.
  if (1LL * s.Width() * s.Height() <= runs.composeWhole) {
    bool withCells = false;
    for (int row = s.top / k; row <= last && !withCells; ++row) withCells = hasCells(row);
    if (withCells)
      to.Composed(s);
    else
      to.Straight(s);
    return;
  }
  for (int row = s.top / k; row <= last;) {
    const bool withCells = hasCells(row);
    int end = row + 1;
    // A run with cells is kept to two rows of cells (what a band of an
    // update region, a cell high, touches anywhere on the picture).
    while (end <= last && hasCells(end) == withCells && !(withCells && end - row == 2)) ++end;
    const Rect run{s.left, std::max(s.top, row * k), s.right, std::min(s.bottom, end * k)};
    if (!withCells) {
      to.Straight(run);
      row = end;
      continue;
    }
    // Across the run, the columns of cells that show, in groups (a column
    // or less apart): each group composed, the rest straight.
    auto liveColumn = [&](int col) {
      for (int r = row; r < end; ++r)
        if (shows(r, col)) return true;
      return false;
    };
    int left = run.left;
    const int lastCol = (s.right - 1) / k;
    for (int col = s.left / k; col <= lastCol;) {
      if (!liveColumn(col)) {
        ++col;
        continue;
      }
      int groupEnd = col + 1;
      while (groupEnd <= lastCol &&
             (liveColumn(groupEnd) || (groupEnd + 1 <= lastCol && liveColumn(groupEnd + 1))))
        ++groupEnd;
      const int l = std::max(run.left, col * k), r = std::min(run.right, groupEnd * k);
      if (left < l) to.Straight(Rect{left, run.top, l, run.bottom});
      to.Composed(Rect{l, run.top, r, run.bottom});
      left = r;
      col = groupEnd;
    }
    if (left < run.right) to.Straight(Rect{left, run.top, run.right, run.bottom});
    row = end;
  }
}

}  // namespace px
