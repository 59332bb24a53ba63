#include "ui/bitmap_cell.h"

#include <algorithm>
#include <cstring>

namespace ui {

namespace {
// How many lines at the start of a and b are the same.
size_t SameStart(const std::vector<LineDrawing>& a, const std::vector<LineDrawing>& b) {
  const size_t n = std::min(a.size(), b.size());
  return size_t(std::mismatch(a.begin(), a.begin() + long(n), b.begin()).first - a.begin());
}
}  // namespace

void Bitmap::Cell::Realise(const RECT& area, const uint8_t* sharedRow0, ptrdiff_t sharedStep) {
  Cell& c = *this;
  auto drawTo = [&](size_t end) {
    if (c.linesInBits >= end) return;
    if (c.other) GdiFlush();  // what GDI drew on it lands before the lines over it
    for (size_t i = c.linesInBits; i < end; ++i)
      DrawLineOnPixels(c.lines[i], c.bits, kStride, area);
    c.linesInBits = end;
  };
  if (!c.filled) {
    c.MakeDib();
    // The lines that are as they were when the cell was last filled.
    const size_t same = c.reusable ? SameStart(c.kept, c.lines) : 0;
    const size_t fromSnapshot = c.snapshotLines.size();
    if (c.reusable && same == c.kept.size()) {
      c.linesInBits = same;  // drawn there already
    } else if (c.reusable && !c.snapshot.empty() && fromSnapshot <= same &&
               SameStart(c.snapshotLines, c.kept) == fromSnapshot) {
      // The bits hold the snapshot with the kept lines after its own over
      // it: where the kept lines that went lay, the snapshot's pixels come
      // back, a hand's pixels instead of the whole cell; the lines after
      // the snapshot's are drawn again over them.
      for (size_t i = same; i < c.kept.size(); ++i)
        RestoreLinePixels(c.kept[i], c.bits, c.snapshot.data(), kStride, area);
      c.linesInBits = fromSnapshot;
    } else if (!c.snapshot.empty() &&
               SameStart(c.snapshotLines, c.lines) == c.snapshotLines.size()) {
      std::memcpy(c.bits, c.snapshot.data(), kBytes);
      c.linesInBits = c.snapshotLines.size();
    } else {
      const RECT& r = area;
      for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(c.Row(y - r.top), sharedRow0 + ptrdiff_t(y) * sharedStep + 3 * r.left,
                    size_t(3) * (r.right - r.left));
      c.linesInBits = 0;
      // Its next fill (a line of it moved at the next tick) starts from its
      // own copy of them: one block of memory instead of 64 rows far apart,
      // a cache and TLB miss each once a second of drifting evicted them.
      c.snapshot.assign(c.bits, c.bits + kBytes);
      c.snapshotLines.clear();
    }
    // Lines that stayed while later ones moved: the next fill may start
    // after them.
    if (same > c.linesInBits && same < c.lines.size()) {
      drawTo(same);
      GdiFlush();
      c.snapshot.assign(c.bits, c.bits + kBytes);
      c.snapshotLines.assign(c.lines.begin(), c.lines.begin() + long(same));
    }
    c.filled = true;
    c.reusable = false;
    c.kept.clear();
  }
  drawTo(c.lines.size());
}

}  // namespace ui
