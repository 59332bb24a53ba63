// A picture control: holds a bitmap, paints it, can size itself to it and
// offers a canvas for drawing on it. Assigning a picture gives the control
// its own picture (shared underneath until drawn on), so drawing on one
// control never changes another.
#pragma once
#include <cstdint>
#include <vector>

#include "ui/bitmap.h"
#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/picture_palette.h"
#include "ui/strip_columns.h"

namespace ui {

class Image : public GraphicControl, private CanvasTarget {
 public:
  Image();

  bool autoSize = false;
  bool transparent = false;

  const Bitmap& Picture() const { return picture_; }
  // The picture as storage: what is written through it reaches the screen
  // only once announced with PictureChangedIn and repainted by the caller
  // (a display repaints a hand tick's strokes with its next step).
  Bitmap& Picture() { return picture_; }
  // Pixels of the picture changed within parts (picture coordinates)
  // through Picture(); nothing is repainted here.
  void PictureChangedIn(const std::vector<RECT>& parts);
  // Another picture: the control shows it, all of it repainted.
  void AssignPicture(const Image& source) { AssignPicture(source.picture_); }
  void AssignPicture(const Bitmap& bitmap);
  void LoadPictureFromBmp(const uint8_t* data, size_t size);
  // Shows a BMP image that outlives the control (the program's resources)
  // without copying its pixels.
  void ViewPictureFromBmp(const uint8_t* data, size_t size);
  void ClearPicture();
  // A canvas on the picture; what it draws is repainted at once.
  Canvas& GetCanvas() { return canvas_; }
  // What the picture is painted with (PicturePalette); null when none is
  // needed.
  HPALETTE Palette() { return palette_.For(picture_); }

  void Paint(HDC dc, const RECT& clip) override;
  // The picture is drawn at its own size; it hides what lies below only
  // where it covers the whole control.
  bool Opaque() const override {
    return !transparent && picture_.HasPixels() && picture_.Width() >= width_ &&
           picture_.Height() >= height_;
  }

 protected:
  // Call after the picture was replaced: sizes the control to it and
  // repaints it.
  void PictureChanged();

 private:
  // CanvasTarget: the picture's, and the part drawn on repainted.
  void DrawOn(const RECT& bounds, const std::function<void(HDC)>& draw) override;
  void DrawLine(const LineDrawing& line) override;
  HDC SourceDC() override;
  void Drawn(const RECT& r);

  Bitmap picture_;
  // The strips a drifting picture's steps uncover, composed ahead.
  StripColumns strip_;
  PicturePalette palette_;
  Canvas canvas_{static_cast<CanvasTarget*>(this)};
};

}  // namespace ui
