#include "ui/image.h"

namespace ui {

Image::Image() {
  width_ = 105;
  height_ = 105;
}

void Image::PictureChangedIn(const std::vector<RECT>& parts) {
  for (const RECT& r : parts) strip_.Changed(r);
}

void Image::DrawOn(const RECT& bounds, const std::function<void(HDC)>& draw) {
  picture_.DrawingTarget().DrawOn(bounds, draw);
  Drawn(bounds);
}

void Image::DrawLine(const LineDrawing& line) {
  picture_.DrawingTarget().DrawLine(line);
  Drawn(LineBounds(line.from, line.to, line.pen.lopnWidth.x));
}

HDC Image::SourceDC() {
  strip_.Drop();  // its pixels may be written through the DC
  return picture_.DrawingTarget().SourceDC();
}

void Image::Drawn(const RECT& r) {
  strip_.Changed(r);
  if (parent_ && visible_) parent_->GetCompositor().InvalidateChild(*this, {r});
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

void Image::ViewPictureFromBmp(const uint8_t* data, size_t size) {
  picture_.ViewBmp(data, size);
  PictureChanged();
}

void Image::ClearPicture() {
  picture_.Clear();
  PictureChanged();
}

void Image::PictureChanged() {
  strip_.Drop();
  if (autoSize && !picture_.Empty()) SetBounds(left_, top_, picture_.Width(), picture_.Height());
  Invalidate();
}

void Image::Paint(HDC dc, const RECT& clip) {
  if (!picture_.HasPixels()) return;
  // Only a palette device needs the picture's palette: asking the device
  // costs nothing, while working the palette out asks the screen's every
  // time (a true-colour picture keeps none), on every paint.
  const bool palettes = picture_.BitCount() <= 8 || (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE);
  PaletteGuard palette(dc, palettes ? Palette() : nullptr);
  // Stored at its own size at the control's top-left corner.
  RECT s;
  const RECT whole{0, 0, picture_.Width(), picture_.Height()};
  if (IntersectRect(&s, &clip, &whole) && strip_.Draw(picture_, dc, s.left, s.top, s)) return;
  picture_.Draw(dc, clip.left, clip.top, clip);
}

}  // namespace ui
