// The palette a picture is painted with: a logical palette from an 8-bit
// picture's colour table, or a halftone palette for a true-colour picture
// on a display of fewer bits per pixel; none otherwise. Worked out once per
// picture and screen depth: asking the screen costs server requests, and
// every paint asks for the palette. Part of painting, not of the pixels.
#pragma once
#include <windows.h>

#include "ui/handle.h"

namespace ui {

class Bitmap;

class PicturePalette {
 public:
  // Null when none is needed; held until the picture or the screen's depth
  // changes.
  HPALETTE For(const Bitmap& picture);

 private:
  UniquePalette palette_;
  const void* source_ = nullptr;  // the shared pixels it was worked out for
  int bitCount_ = 0;
  int depth_ = 0;  // the screen depth it was worked out for
};

// The screen's bits per pixel, asked once; after ScreenDepthChanged
// (WM_DISPLAYCHANGE) asked again.
int ScreenDepth();
void ScreenDepthChanged();

}  // namespace ui
