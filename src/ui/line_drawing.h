// Line rasterising: a straight line with its pen as a value, drawn through
// GDI on a DC, or straight on 24-bit pixels from the pixels GDI sets for its
// shape (worked out once and kept by shape: where a line lies does not
// change which pixels it sets relative to its start), and undone there.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "base/line_extent.h"

namespace ui {

// A straight line with its pen: a value that says all about the drawing, so
// that a target may draw it whenever its pixels are first needed, and can
// tell a line it already shows (the same line with the same pen gives the
// same pixels).
struct LineDrawing {
  POINT from, to;
  LOGPEN pen;
};
bool operator==(const LineDrawing& a, const LineDrawing& b);
// Draws it on dc with a pen of its own, leaving the DC as it was.
void DrawLineOn(HDC dc, const LineDrawing& line);
// The same on 24-bit top-down pixels that hold the picture's rectangle
// area (stride bytes a row): only what falls within area is written, the
// very pixels GDI would set there. The pixels a line sets are worked out
// once by GDI and kept for a while, so a line across many cells costs one
// drawing, not one a cell.
void DrawLineOnPixels(const LineDrawing& line, uint8_t* bits, size_t stride, const RECT& area);
// Undoes it: the pixels the line sets within area get back their values
// in from, pixels laid out as bits are.
void RestoreLinePixels(const LineDrawing& line, uint8_t* bits, const uint8_t* from, size_t stride,
                       const RECT& area);
// The same for count lines in order, a pen selected once for lines in a
// row that share it.
void DrawLinesOn(HDC dc, const LineDrawing* lines, size_t count);

// What a line from one point to another can touch (px::LineBox).
RECT LineBounds(POINT from, POINT to, int penWidth);
// The line as its shape alone (px::LineShape), colour as 0xRRGGBB.
px::LineShape ShapeOf(const LineDrawing& line);

}  // namespace ui
