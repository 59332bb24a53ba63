// A rectangle of pixels (right and bottom exclusive) and the arithmetic the
// painting does on it, with the results Windows' own rectangle calls give.
// No Windows code, so that this arithmetic runs and is tested in every tree.
#pragma once
#include <algorithm>

namespace px {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator!=(const Rect& a, const Rect& b) { return !(a == b); }

// What both cover; all zero when that is nothing (IntersectRect).
inline Rect Intersection(const Rect& a, const Rect& b) {
  const Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return r.Empty() ? Rect{} : r;
}
inline bool Overlap(const Rect& a, const Rect& b) { return !Intersection(a, b).Empty(); }

// The least rectangle over both; an empty one adds nothing (UnionRect).
inline Rect Bounds(const Rect& a, const Rect& b) {
  if (a.Empty()) return b.Empty() ? Rect{} : b;
  if (b.Empty()) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace px
