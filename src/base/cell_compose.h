// A picture of 24-bit rows shared with others (copy on write), over which
// square cells may hold pixels of its own, and the composing of its pixels
// as 32-bit rows, what a true-colour screen holds: each pixel from its own
// cell where one shows, else from the shared rows. Platform-free.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/rect.h"

namespace px {

// Rows of 24-bit pixels (blue, green, red): where row 0 lies and how far the
// next one is (negative for rows stored bottom-up).
struct PixelRows {
  const uint8_t* first = nullptr;
  ptrdiff_t stride = 0;
  const uint8_t* Row(int y) const { return first + ptrdiff_t(y) * stride; }
};

// The cells of a picture with pixels of their own, a cell a call.
class OwnCells {
 public:
  // The rows of the cell at cell row row and column col, in the cell's own
  // coordinates, where its pixels differ from the shared ones somewhere in
  // area (picture coordinates); none (first null) elsewhere, where the
  // shared rows show the same pixels.
  virtual PixelRows Shown(int row, int col, const Rect& area) const = 0;

 protected:
  ~OwnCells() = default;
};

// OwnCells answered by a function (row, col, area) -> PixelRows.
template <typename Function>
class OwnCellsOf final : public OwnCells {
 public:
  explicit OwnCellsOf(Function shown) : shown_(shown) {}
  PixelRows Shown(int row, int col, const Rect& area) const override {
    return shown_(row, col, area);
  }

 private:
  Function shown_;
};

// The pixels of r (within the picture) as 32-bit rows of stride bytes at
// out, each from its cell of cellSize x cellSize pixels where that shows in
// r, else from shared. cells null: none has pixels of its own.
void ComposeCells(const Rect& r, int cellSize, const PixelRows& shared, const OwnCells* cells,
                  uint8_t* out, size_t stride);

}  // namespace px
