/*
 * Caches the palette a picture is painted with: for 8-bit pictures by their shared pixels, for
 * others by screen depth and bit count alone. Dropping the stored depth makes the next request ask
 * the screen again.
 */
#include "ui/picture_palette.h"

#include "ui/bitmap.h"
#include "ui/gui_context.h"

namespace ui {

namespace {
struct ScreenDepthKnown {
  int bits = 0;  // 0: not asked yet
};
}  // namespace

int ScreenDepth() {
  int& known = Gui().Part<ScreenDepthKnown>().bits;
  if (known == 0) {
    WindowDC screen(nullptr);
    // Without a screen DC this stays 0, so the next call asks again.
    known = screen.get() ? GetDeviceCaps(screen.get(), BITSPIXEL) : 0;
  }
  return known;
}

void ScreenDepthChanged() { Gui().Drop<ScreenDepthKnown>(); }

HPALETTE PicturePalette::For(const Bitmap& picture) {
  if (picture.Empty() || !picture.HasPixels()) return nullptr;
  const bool samePicture =
      source_ == picture.SharedPixels() && bitCount_ == picture.BitCount() && palette_;
  if (picture.BitCount() == 8) {
    if (samePicture) return palette_.get();
    // Laid out as LOGPALETTE, which declares one entry, with room for 256; entries past a shorter
    // colour table stay black.
    struct {
      WORD version, count;
      PALETTEENTRY entries[256];
    } lp{0x300, 256, {}};
    const std::vector<RGBQUAD>& colors = picture.ColorTable();
    for (size_t i = 0; i < 256 && i < colors.size(); ++i)
      lp.entries[i] = PALETTEENTRY{colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0};
    palette_.reset(CreatePalette(reinterpret_cast<LOGPALETTE*>(&lp)));
  } else {
    const int depth = ScreenDepth();
    // Null is a cached answer too: 24 bits on a 32-bit screen need no palette, on a 16-bit one a
    // halftone palette.
    if (depth == depth_ && bitCount_ == picture.BitCount()) return palette_.get();
    depth_ = depth;
    palette_.reset();
    if (depth < picture.BitCount()) {
      WindowDC screen(nullptr);
      palette_.reset(CreateHalftonePalette(screen.get()));
    }
  }
  source_ = picture.SharedPixels();
  bitCount_ = picture.BitCount();
  return palette_.get();
}

}  // namespace ui
