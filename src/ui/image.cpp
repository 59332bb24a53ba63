#include "image.h"

namespace ui {

Image::Image() {
  width_ = 105;
  height_ = 105;
  HookCanvas();
}

void Image::HookCanvas() {
  Canvas& c = picture_.GetCanvas();
  c.onChangeContext = this;
  c.onChange = [](void* self) { static_cast<Image*>(self)->Invalidate(); };
}

void Image::AssignPicture(const Bitmap& bitmap) {
  picture_.Assign(bitmap);
  PictureChanged();
}

void Image::LoadPictureFromBmp(const uint8_t* data, size_t size) {
  Bitmap loaded;
  loaded.LoadFromBmp(data, size);
  picture_ = std::move(loaded);
  PictureChanged();
}

void Image::ClearPicture() {
  picture_.Clear();
  PictureChanged();
}

void Image::PictureChanged() {
  HookCanvas();
  if (autoSize && !picture_.Empty())
    SetBounds(left_, top_, picture_.Width(), picture_.Height());
  Invalidate();
}

void Image::Paint(HDC dc, const RECT& clip) {
  if (picture_.Empty() || !picture_.DC()) return;
  HPALETTE palette = picture_.Palette();
  HPALETTE oldPalette = nullptr;
  if (palette) {
    oldPalette = SelectPalette(dc, palette, TRUE);
    RealizePalette(dc);
  }
  // Stored at its own size at the control's top-left corner.
  RECT area;
  RECT pic{0, 0, picture_.Width(), picture_.Height()};
  if (IntersectRect(&area, &clip, &pic))
    BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, picture_.DC(),
           area.left, area.top, SRCCOPY);
  if (oldPalette) SelectPalette(dc, oldPalette, TRUE);
}

}  // namespace ui
