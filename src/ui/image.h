// A picture control: holds a bitmap, paints it, can size itself to it and
// offers the bitmap's canvas for drawing. Assigning a picture gives the
// control its own picture (shared underneath until drawn on), so drawing on
// one control never changes another.
#pragma once
#include <cstdint>

#include "ui/bitmap.h"
#include "ui/compositor.h"
#include "ui/control.h"
#include "ui/strip_columns.h"

namespace ui {

class Image : public GraphicControl, private BitmapObserver {
 public:
  Image();

  bool autoSize = false;
  bool transparent = false;

  Bitmap& Picture() { return picture_; }
  const Bitmap& Picture() const { return picture_; }
  void AssignPicture(const Image& source) { AssignPicture(source.picture_); }
  void AssignPicture(const Bitmap& bitmap);
  void LoadPictureFromBmp(const uint8_t* data, size_t size);
  // Shows a BMP image that outlives the control (the program's resources)
  // without copying its pixels.
  void ViewPictureFromBmp(const uint8_t* data, size_t size);
  void ClearPicture();
  // The canvas of the picture; what is drawn through it is repainted once
  // the message at hand has been handled.
  Canvas& GetCanvas() { return picture_.GetCanvas(); }

  void Paint(HDC dc, const RECT& clip) override;
  // The picture is drawn at its own size; it hides what lies below only
  // where it covers the whole control.
  bool Opaque() const override {
    return !transparent && picture_.HasPixels() && picture_.Width() >= width_ &&
           picture_.Height() >= height_;
  }
  void FlushInvalidation() override;

 protected:
  // Call after the picture changed: sizes the control to it; an empty
  // picture repaints at once (a bitmap with pixels reports its changes).
  void PictureChanged();

 private:
  // BitmapObserver: the picture tells its own control what to repaint.
  void BitmapChanged(const RECT& r) override;
  void BitmapChangesWaiting() override;
  void BitmapPixelsReplaced() override { strip_.Drop(); }
  // The strips a drifting picture's steps uncover, composed ahead.
  StripColumns strip_;
  Bitmap picture_{this};
  // Changed parts of the picture not yet handed to the window system, in
  // picture coordinates, joined per cell of the bitmap.
  PendingChanges changed_{Bitmap::kCell};
};

}  // namespace ui
