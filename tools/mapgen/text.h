// Setting type: centred words with letter spacing, and words along an arc.
#pragma once
#include <cairo.h>

#include <string>

namespace mapgen {

struct TextStyle {
  cairo_font_face_t* face;
  double size;
  double tracking = 0;  // extra space after each letter, in pixels
  bool lining = false;  // lining figures instead of the font's old-style ones
};

// Width of the text as set with the style.
double TextWidth(cairo_t* cr, const TextStyle& style, const std::string& text);

// Adds the glyph outlines of the text, centred on (x, y) (the middle of the
// capitals' height), turned by `angle` radians, to the current path.
void TextPath(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y,
              double angle = 0);

// Adds the text along a circle around (cx, cy): centred at `angle` (radians,
// clockwise from up), letters upright to the circle; with `inside` the
// letters read along the bottom of the circle instead of the top.
void ArcTextPath(cairo_t* cr, const TextStyle& style, const std::string& text, double cx, double cy,
                 double radius, double angle, bool inside = false);

}  // namespace mapgen
