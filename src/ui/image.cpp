#include "image.h"

namespace ui {

namespace {
// Past this many separate parts one box over all of them costs less than
// the parts' bookkeeping.
constexpr size_t kMaxChangedParts = 64;
}  // namespace

Image::Image() {
  width_ = 105;
  height_ = 105;
  HookPicture();
}

void Image::HookPicture() {
  picture_.onChangeContext = this;
  picture_.onChange = [](void* self, const RECT& r) {
    static_cast<Image*>(self)->PictureAreaChanged(r);
  };
}

void Image::PictureAreaChanged(const RECT& r) {
  if (!parent_ || !visible_ || IsRectEmpty(&r)) return;
  RECT merged = r;
  // Absorb every part that overlaps or touches, until none does.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < changed_.size(); ++i) {
      const RECT& c = changed_[i];
      if (c.left <= merged.right && merged.left <= c.right && c.top <= merged.bottom &&
          merged.top <= c.bottom) {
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
  if (!parent_ || !visible_ || parts.empty()) return;
  // To the parent's coordinates, only what lies on the control.
  const RECT bounds = BoundsRect();
  std::vector<RECT> onParent;
  for (RECT r : parts) {
    OffsetRect(&r, left_, top_);
    if (IntersectRect(&r, &r, &bounds)) onParent.push_back(r);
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
  if (autoSize && !picture_.Empty())
    SetBounds(left_, top_, picture_.Width(), picture_.Height());
  if (!picture_.HasPixels()) Invalidate();
}

void Image::Paint(HDC dc, const RECT& clip) {
  if (!picture_.HasPixels()) return;
  HPALETTE palette = picture_.Palette();
  HPALETTE oldPalette = nullptr;
  if (palette) {
    oldPalette = SelectPalette(dc, palette, TRUE);
    RealizePalette(dc);
  }
  // Stored at its own size at the control's top-left corner.
  picture_.Draw(dc, clip.left, clip.top, clip);
  if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
}

}  // namespace ui
