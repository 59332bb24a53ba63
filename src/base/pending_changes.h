// What changed in one picture's pixels and has not yet been handed to the
// window system, in the picture's own coordinates: parts within one cell of
// the given size joined per cell (what line drawing reports), larger ones
// merged where they overlap. Platform-free.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/rect.h"

namespace px {

class PendingChanges {
 public:
  explicit PendingChanges(int cellSize) : cellSize_(cellSize) {}
  void Add(const Rect& r);
  // Every part collected; the list is empty afterwards.
  std::vector<Rect> Take();

  // Past this many separate large parts one box over all of them costs
  // less than the parts' bookkeeping.
  static constexpr size_t kMaxParts = 64;
  // Parts within one cell are kept as they come, and joined per cell when
  // taken or when this many wait: sorting a list costs a hand tick less
  // than a map of cells.
  static constexpr size_t kMaxCellParts = 4096;

 private:
  struct CellPart {
    uint64_t cell;
    Rect part;
  };
  void JoinCells();
  int cellSize_;
  std::vector<CellPart> cells_;  // joined per cell when taken
  std::vector<Rect> parts_;
};

}  // namespace px
