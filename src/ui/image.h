// A picture control: holds a bitmap, paints it, can size itself to it and
// offers the bitmap's canvas for drawing. Assigning a picture copies it, so
// drawing on one control never changes another.
#pragma once
#include "bitmap.h"
#include "control.h"

namespace ui {

class Image : public GraphicControl {
 public:
  Image();

  bool autoSize = false;
  bool transparent = false;

  Bitmap& Picture() { return picture_; }
  const Bitmap& Picture() const { return picture_; }
  void AssignPicture(const Image& source) { AssignPicture(source.picture_); }
  void AssignPicture(const Bitmap& bitmap);
  void LoadPictureFromBmp(const uint8_t* data, size_t size);
  void ClearPicture();
  // The canvas of the picture; drawing through it repaints the control.
  Canvas& GetCanvas() { return picture_.GetCanvas(); }

  void Paint(HDC dc, const RECT& clip) override;
  // The picture is drawn at its own size; it hides what lies below only
  // where it covers the whole control.
  bool Opaque() const override {
    return !transparent && !picture_.Empty() && picture_.DC() && picture_.Width() >= width_ &&
           picture_.Height() >= height_;
  }

 protected:
  // Call after the picture changed: sizes the control and repaints.
  void PictureChanged();

 private:
  void HookCanvas();
  Bitmap picture_;
};

}  // namespace ui
