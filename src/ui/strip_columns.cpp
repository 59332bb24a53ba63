#include "ui/strip_columns.h"

#include <algorithm>

#include "base/drift_step.h"
#include "ui/bitmap.h"

namespace ui {

namespace {
// Past this many stale parts, one box over them all.
constexpr size_t kMaxStaleParts = 8;
}  // namespace

void StripColumns::Changed(const RECT& r) {
  RECT part;
  if (!IntersectRect(&part, &area_, &r)) return;
  stale_.push_back(part);
  if (stale_.size() > kMaxStaleParts) {
    RECT all = stale_[0];
    for (const RECT& s : stale_) UnionRect(&all, &all, &s);
    stale_.assign(1, all);
  }
}

void StripColumns::Drop() {
  area_ = RECT{0, 0, 0, 0};
  stale_.clear();
}

bool StripColumns::Draw(const Bitmap& picture, HDC dc, int x, int y, const RECT& s) {
  const int w = s.right - s.left, rows = s.bottom - s.top, width = picture.Width();
  // Pixels written through Row(), Bits() or DC() are not reported: such a
  // picture is painted as it is.
  if (w > drift::kMaxStep || rows <= Bitmap::kCell || picture.BitCount() != 24 ||
      picture.Writable())
    return false;
  if (picture.SharedPixels() != source_) {
    Drop();  // other pixels underneath than those composed
    source_ = picture.SharedPixels();
  }
  const RECT& a = area_;
  if (s.left < a.left || s.right > a.right || s.top < a.top || s.bottom > a.bottom) {
    // The columns the next strips will ask for: to the right of this one
    // while they go right (a picture moving left), else to its left.
    const bool goingLeft = lastLeft_ >= 0 && s.left < lastLeft_;
    const int span = std::min(width, kColumns);
    const int left = std::clamp(goingLeft ? int(s.right) - span : int(s.left), 0, width - span);
    area_ = RECT{left, s.top, left + span, s.bottom};
    pixels_.resize(Stride() * size_t(rows));
    stale_.assign(1, area_);
  }
  if (!stale_.empty()) {
    for (const RECT& r : stale_) picture.ComposeArea(r, At(r.left, r.top), Stride());
    stale_.clear();
  }
  lastLeft_ = s.left;
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = a.right - a.left;
  info.biHeight = -rows;  // top-down
  info.biPlanes = 1;
  info.biBitCount = 32;
  SetDIBitsToDevice(dc, x, y, w, rows, s.left - a.left, 0, 0, rows,
                    pixels_.data() + size_t(s.top - a.top) * Stride(),
                    reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS);
  return true;
}

}  // namespace ui
