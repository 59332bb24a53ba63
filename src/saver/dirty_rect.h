// The saver thread's dirty rectangle: the area that paint handling has
// reported since the last periodic call. Plain values, no platform.
#pragma once
#include <cstdint>

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

inline bool operator==(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}
inline bool operator!=(const TRect& a, const TRect& b) { return !(a == b); }

// Grows dirty edge by edge so that it covers r; each edge only moves outward.
// An empty dirty rectangle is not special: a cleared one keeps its origin.
void ExtendRect(TRect& dirty, const TRect& r);
// Back to (0, 0, 0, 0).
void ClearRect(TRect& dirty);
