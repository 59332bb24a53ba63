// EB Garamond, found by file path and loaded through FreeType into cairo.
#pragma once
#include <cairo.h>

#include <string>

namespace mapgen {

struct Fonts {
  cairo_font_face_t* regular = nullptr;
  cairo_font_face_t* italic = nullptr;
  cairo_font_face_t* capitals = nullptr;  // small-capitals cut
};

// Throws std::runtime_error naming the missing font file.
Fonts LoadFonts();
void ReleaseFonts(Fonts& fonts);

// Finds a font file: the fixed install paths of the Debian packages first,
// then fontconfig. Returns "" when there is none.
std::string FindFontFile(const std::string& file_name, const std::string& family, const std::string& style);

}  // namespace mapgen
