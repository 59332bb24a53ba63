#include "ui/image.h"

namespace ui {

namespace {
// Past this many separate large parts one box over all of them costs less
// than the parts' bookkeeping.
constexpr size_t kMaxChangedParts = 64;
}  // namespace

Image::Image() {
  width_ = 105;
  height_ = 105;
}

void Image::BitmapChanged(const RECT& r) {
  if (!parent_ || !visible_ || IsRectEmpty(&r)) return;
  constexpr int k = Bitmap::kCell;
  if (r.left >= 0 && r.top >= 0 && r.left / k == (r.right - 1) / k &&
      r.top / k == (r.bottom - 1) / k) {
    const uint64_t cell = uint64_t(r.top / k) << 32 | uint32_t(r.left / k);
    auto [it, fresh] = changedCells_.emplace(cell, r);
    if (!fresh) UnionRect(&it->second, &it->second, &r);
    DeferInvalidation();
    return;
  }
  RECT merged = r;
  // Absorb every part that overlaps, until none does; parts that only
  // touch stay apart.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < changed_.size(); ++i) {
      const RECT& c = changed_[i];
      RECT both;
      if (IntersectRect(&both, &c, &merged)) {
        UnionRect(&merged, &merged, &c);
        changed_.erase(changed_.begin() + long(i));
        again = true;
        break;
      }
    }
  }
  changed_.push_back(merged);
  if (changed_.size() > kMaxChangedParts) {
    RECT all = changed_[0];
    for (const RECT& c : changed_) UnionRect(&all, &all, &c);
    changed_.assign(1, all);
  }
  DeferInvalidation();
}

void Image::FlushInvalidation() {
  std::vector<RECT> parts;
  parts.swap(changed_);
  for (const auto& cell : changedCells_) parts.push_back(cell.second);
  changedCells_.clear();
  if (!parent_ || !visible_ || parts.empty()) return;
  // To the parent's coordinates, only what lies on the control and within
  // the parent.
  RECT shown = BoundsRect();
  const RECT parent{0, 0, parent_->Width(), parent_->Height()};
  if (!IntersectRect(&shown, &shown, &parent)) return;
  std::vector<RECT> onParent;
  for (RECT r : parts) {
    OffsetRect(&r, left_, top_);
    if (IntersectRect(&r, &r, &shown)) onParent.push_back(r);
  }
  parent_->InvalidateAreas(onParent);
}

void Image::AssignPicture(const Bitmap& bitmap) {
  picture_.Assign(bitmap);  // reports what changed
  PictureChanged();
}

void Image::LoadPictureFromBmp(const uint8_t* data, size_t size) {
  Bitmap loaded;
  loaded.LoadFromBmp(data, size);
  picture_ = std::move(loaded);
  PictureChanged();
  Invalidate();
}

void Image::ViewPictureFromBmp(const uint8_t* data, size_t size) {
  picture_.ViewBmp(data, size);
  PictureChanged();
  Invalidate();
}

void Image::ClearPicture() {
  picture_.Clear();
  PictureChanged();
  Invalidate();
}

void Image::PictureChanged() {
  if (autoSize && !picture_.Empty()) SetBounds(left_, top_, picture_.Width(), picture_.Height());
  if (!picture_.HasPixels()) Invalidate();
}

void Image::Paint(HDC dc, const RECT& clip) {
  if (!picture_.HasPixels()) return;
  PaletteGuard palette(dc, picture_.Palette());
  // Stored at its own size at the control's top-left corner.
  picture_.Draw(dc, clip.left, clip.top, clip);
}

}  // namespace ui
