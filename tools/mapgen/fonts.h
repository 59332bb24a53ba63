// EB Garamond, found by file path and loaded through FreeType into cairo.
#pragma once
#include <cairo.h>

#include <string>

#include "mapgen/cairo_ref.h"

namespace mapgen {

// The faces are released with the Fonts.
struct Fonts {
  CairoFontFace regular;
  CairoFontFace italic;
  CairoFontFace capitals;  // small-capitals cut
};

// Throws std::runtime_error naming the missing font file.
Fonts LoadFonts();
// Releases the faces before the Fonts go.
void ReleaseFonts(Fonts& fonts);

// Finds a font file: the fixed install paths of the Debian packages first,
// then fontconfig. Returns "" when there is none.
std::string FindFontFile(const std::string& file_name, const std::string& family,
                         const std::string& style);

}  // namespace mapgen
