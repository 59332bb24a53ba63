#include "ui/image.h"

namespace ui {

Image::Image() {
  width_ = 105;
  height_ = 105;
}

void Image::BitmapChanged(const RECT& r) {
  strip_.Changed(r);
  if (!parent_ || !visible_ || IsRectEmpty(&r)) return;
  // What lies off the parent has nothing on screen to repaint (the band's
  // other picture, mostly): once it comes into view it is painted as it
  // is then.
  RECT shown = r;
  OffsetRect(&shown, left_, top_);
  const RECT owner{0, 0, parent_->Width(), parent_->Height()};
  if (!IntersectRect(&shown, &shown, &owner)) return;
  changed_.Add(r);
  DeferInvalidation();
}

void Image::BitmapChangesWaiting() {
  if (parent_ && visible_) DeferInvalidation();
}

void Image::FlushInvalidation() {
  picture_.ReportChanges();  // what the picture still holds back comes in now
  const std::vector<RECT> parts = changed_.Take();
  if (!parent_ || !visible_ || parts.empty()) return;
  parent_->GetCompositor().InvalidateChild(*this, parts);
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
  // Only a palette device needs the picture's palette: asking the device
  // costs nothing, while working the palette out asks the screen's every
  // time (a true-colour picture keeps none), on every paint.
  const bool palettes = picture_.BitCount() <= 8 || (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
  PaletteGuard palette(dc, palettes ? picture_.Palette() : nullptr);
  // Stored at its own size at the control's top-left corner.
  picture_.ReportChanges();  // the strip columns hear of what is still waiting
  RECT s;
  const RECT whole{0, 0, picture_.Width(), picture_.Height()};
  if (IntersectRect(&s, &clip, &whole) && strip_.Draw(picture_, dc, s.left, s.top, s)) return;
  picture_.Draw(dc, clip.left, clip.top, clip);
}

}  // namespace ui
