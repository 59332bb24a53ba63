// Where a straight line drawn with a round pen can set pixels, and which
// parts of a picture a change of drawn lines touches: the arithmetic behind
// repainting only what a hand tick changed. Platform-free.
#pragma once
#include <cstdint>
#include <vector>

#include "base/rect.h"

namespace px {

// A line as drawn: its end points, its pen's width and colour. Two equal
// lines drawn over the same pixels set the same pixels.
struct LineShape {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int width = 1;
  uint32_t color = 0;
};
inline bool operator==(const LineShape& a, const LineShape& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1 && a.width == b.width &&
         a.color == b.color;
}
inline bool operator!=(const LineShape& a, const LineShape& b) { return !(a == b); }

// How far from the segment such a line can set pixels.
inline int LineMargin(int penWidth) { return (penWidth > 1 ? penWidth : 1) / 2 + 2; }
// What a line can touch: its end points widened by the margin.
Rect LineBox(int x0, int y0, int x1, int y1, int penWidth);
// Whether a line whose pixels all lie within margin of the segment can set
// any pixel of cell: whether the cell's centre is within half its diagonal
// and the margin of the line. Within the line's box, that leaves out the
// cells a long slanted line's box holds but the line never crosses.
bool LineCrosses(int x0, int y0, int x1, int y1, int margin, const Rect& cell);
// Calls visit(part) for each cell of the grid (cells of cell x cell pixels
// from the origin) the line can set pixels in, with the part of the line's
// box within that cell and within area.
template <typename Visit>
void ForLineCells(const LineShape& l, int cell, const Rect& area, Visit&& visit) {
  const Rect box = Intersection(LineBox(l.x0, l.y0, l.x1, l.y1, l.width), area);
  if (box.Empty()) return;
  const int margin = LineMargin(l.width);
  for (int row = box.top / cell; row * cell < box.bottom; ++row)
    for (int col = box.left / cell; col * cell < box.right; ++col) {
      const Rect c{col * cell, row * cell, (col + 1) * cell, (row + 1) * cell};
      if (LineCrosses(l.x0, l.y0, l.x1, l.y1, margin, c)) visit(Intersection(box, c));
    }
}

// A picture showed before's lines drawn in order over the same pixels and
// shows after's now: the parts of area (joined per cell) whose pixels can
// differ. A line that stands at the same place in both lists, with every
// line before it there the same too or not crossing it, sets the same
// pixels: only the lines that differ, where they were and where they are,
// can change a pixel.
std::vector<Rect> ChangedLineParts(const std::vector<LineShape>& before,
                                   const std::vector<LineShape>& after, const Rect& area, int cell);

}  // namespace px
