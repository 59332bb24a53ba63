/*
 * Keeps a bounding box: rectangles are merged into it until it is reset to zeros.
 */
#include "saver/dirty_rect.h"

void ExtendRect(TRect& dirty, const TRect& r) {
  if (r.Left < dirty.Left) dirty.Left = r.Left;
  if (r.Top < dirty.Top) dirty.Top = r.Top;
  if (r.Right > dirty.Right) dirty.Right = r.Right;
  if (r.Bottom > dirty.Bottom) dirty.Bottom = r.Bottom;
}

void ClearRect(TRect& dirty) { dirty = TRect{}; }
