// A font description and the GDI font made from it on demand.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "ui/handle.h"

namespace ui {

class Font {
 public:
  std::string name = "MS Sans Serif";
  int height = -11;  // negative: character height in pixels
  bool bold = false;
  uint32_t color = 0x000000;

  HFONT Handle() {
    if (!font_ || madeName_ != name || madeHeight_ != height || madeBold_ != bold) {
      font_.reset(CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.c_str()));
      madeName_ = name;
      madeHeight_ = height;
      madeBold_ = bold;
    }
    return font_.get();
  }

 private:
  UniqueFont font_;
  std::string madeName_;
  int madeHeight_ = 0;
  bool madeBold_ = false;
};

}  // namespace ui
