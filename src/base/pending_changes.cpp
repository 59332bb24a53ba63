/*
 * Gathers changed rectangles until Take hands them over and leaves the collection empty. Those
 * within one grid cell are joined per cell by sorting; larger ones are merged as they arrive. The
 * two lists are not compared, so returned parts may overlap.
 */
#include "base/pending_changes.h"

#include <algorithm>

namespace px {

void PendingChanges::Add(const Rect& r) {
  const int k = cellSize_;
  // Negative coordinates are kept out because division rounds towards zero: -1 / 32 would give
  // cell 0.
  if (r.left >= 0 && r.top >= 0 && r.left / k == (r.right - 1) / k &&
      r.top / k == (r.bottom - 1) / k) {
    cells_.push_back(CellPart{uint64_t(r.top / k) << 32 | uint32_t(r.left / k), r});
    if (cells_.size() > kMaxCellParts) JoinCells();
    return;
  }
  Rect merged = r;
  // Absorb every part that overlaps, until none does; parts that only
  // touch stay apart.
  for (bool again = true; again;) {
    // Starts over after each merge, as the grown rectangle may now reach parts already passed.
    again = false;
    for (size_t i = 0; i < parts_.size(); ++i) {
      const Rect& c = parts_[i];
      if (Overlap(c, merged)) {
        merged = Bounds(merged, c);
        parts_.erase(parts_.begin() + long(i));
        again = true;
        break;
      }
    }
  }
  parts_.push_back(merged);
  if (parts_.size() > kMaxParts) {
    Rect all = parts_[0];
    for (const Rect& c : parts_) all = Bounds(all, c);
    parts_.assign(1, all);
  }
}

std::vector<Rect> PendingChanges::Take() {
  std::vector<Rect> parts;
  parts.swap(parts_);
  JoinCells();
  for (const CellPart& c : cells_) parts.push_back(c.part);
  cells_.clear();
  return parts;
}

void PendingChanges::JoinCells() {
  std::sort(cells_.begin(), cells_.end(),
            [](const CellPart& a, const CellPart& b) { return a.cell < b.cell; });
  // Joins in place: out never overtakes i, so no unread entry is overwritten.
  size_t out = 0;
  for (size_t i = 0; i < cells_.size(); ++out) {
    CellPart joined = cells_[i];
    for (++i; i < cells_.size() && cells_[i].cell == joined.cell; ++i)
      joined.part = Bounds(joined.part, cells_[i].part);
    cells_[out] = joined;
  }
  cells_.resize(out);
}

}  // namespace px
