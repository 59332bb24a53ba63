// A bitmap's private cell and the lines drawn on it: how a cell gets its
// pixels (the shared ones, what it kept of them, or its snapshot) and draws
// its waiting lines over them. Part of the bitmap's storage, apart from it
// so that the bitmap reads as pixels and their sharing.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/bitmap.h"
#include "ui/handle.h"
#include "ui/line_drawing.h"

namespace ui {

// A private cell of a bitmap whose pixels are shared; live while it holds
// this bitmap's pixels, kept for reuse when the bitmap is assigned again.
// Lines drawn on it wait until its pixels are first needed (painted or
// read), so a cell that is never shown before the next assignment is never
// drawn on. A cell taken away by an assignment keeps its pixels and the
// lines they show: when the same lines are drawn on it again (the hands
// that did not move since the last tick), it takes them as they are. When
// only later lines moved (the second hand, while the hour and minute hands
// stay), it starts from a snapshot of the shared pixels with the earlier
// lines over them, and draws just the lines after them. Its DIB is
// top-down, kCell x kCell.
struct Bitmap::Cell {
  UniqueBitmap dib;
  uint8_t* bits = nullptr;
  bool live = false;
  bool filled = false;             // bits hold the shared pixels and the first linesInBits lines
  std::vector<LineDrawing> lines;  // drawn since it became live, in order
  size_t linesInBits = 0;
  bool other = false;  // drawn on by more than lines: they do not describe bits
  // Not live: bits still show the shared pixels with these lines over them.
  bool reusable = false;
  std::vector<LineDrawing> kept;
  // What the drawings since the cell became live can have changed, in
  // picture coordinates: all that differs from the shared pixels.
  RECT drawn{0, 0, 0, 0};
  // The shared pixels with the first snapshotLines.size() lines over them;
  // dropped when the shared pixels may change.
  std::vector<uint8_t> snapshot;
  std::vector<LineDrawing> snapshotLines;
  // A DC of its own with the DIB selected and picture coordinates landing
  // in the cell, made on the first drawing: selecting each cell into one
  // DC in turn cost four calls a cell, every tick. Declared after the DIB,
  // so gone before it.
  UniqueMemoryDC dc;
  SelectGuard dibSelected;
  int dcIndex = -1;  // the cell whose coordinates dc's origin is set for

  // 24 bits, already a multiple of four.
  static constexpr size_t kStride = size_t(kCell) * 3;
  static constexpr size_t kBytes = size_t(kCell) * kStride;

  uint8_t* Row(int y) const { return bits + size_t(y) * kStride; }
  // Whether its pixels differ from the shared ones anywhere in area.
  bool ShowsIn(const RECT& area) const {
    RECT both;
    return live && IntersectRect(&both, &drawn, &area);
  }
  void MakeDib();
  void DropSnapshot() {
    snapshot = {};
    snapshotLines.clear();
  }
  // Ready to serve another cell, its DIB, DC and memory kept.
  void Recycle() {
    live = filled = other = reusable = false;
    lines.clear();
    linesInBits = 0;
    kept.clear();
    drawn = RECT{0, 0, 0, 0};
    snapshot.clear();
    snapshotLines.clear();
    dcIndex = -1;
  }
  // Gives it the pixels of area, the picture's rectangle it holds: the
  // shared ones (row y of the picture at sharedRow0 + y * sharedStep), or
  // what it kept of them, then the lines drawn on it.
  void Realise(const RECT& area, const uint8_t* sharedRow0, ptrdiff_t sharedStep);
};

}  // namespace ui
