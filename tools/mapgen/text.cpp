/*
 * Turns UTF-8 strings into glyph outlines on the current cairo path, centred on a point or along
 * an arc; filling or stroking is left to the caller. Text is split into characters, and each is
 * looked up, measured and placed separately, so no kerning or ligature forms between neighbours.
 * Measuring and drawing share the font state of the cairo context: TextWidth sets face and size,
 * so it has to run before the helpers that read them, and the font stays set afterwards.
 */
#include "mapgen/text.h"

#include <cairo-ft.h>

#include <cmath>
#include <vector>

#include "mapgen/cairo_ref.h"
#include "mapgen/canvas.h"

namespace mapgen {

namespace {

// UTF-8 text split into characters, so multi-byte letters stay whole.
std::vector<std::string> Letters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    // The lead byte gives the length: 0xC3 of a two-byte letter falls in the 0xC0 case. A stray
    // continuation byte counts as one character, and substr shortens a sequence cut off at the
    // end.
    size_t n = 1;
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0)
      n = 4;
    else if (c >= 0xE0)
      n = 3;
    else if (c >= 0xC0)
      n = 2;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

void Use(cairo_t* cr, const TextStyle& s) {
  cairo_set_font_face(cr, s.face);
  cairo_set_font_size(cr, s.size);
}

struct Glyph {
  unsigned long index;
  double advance;
};

// The current font as it is at the picture's first size, without the
// surface's device scale. Hinting rounds advances to whole device pixels;
// measured with this font, a line of type is set alike at every scale, and
// only the outlines are hinted at the device's size.
CairoScaledFont LayoutFont(cairo_t* cr) {
  cairo_matrix_t font_matrix, ctm;
  cairo_get_font_matrix(cr, &font_matrix);
  cairo_get_matrix(cr, &ctm);
  CairoFontOptions options(cairo_font_options_create()), own(cairo_font_options_create());
  cairo_surface_get_font_options(cairo_get_target(cr), options);
  cairo_get_font_options(cr, own);
  // Options set on the context override those of the surface; the ones left at default keep the
  // surface's value.
  cairo_font_options_merge(options, own);
  return CairoScaledFont(
      cairo_scaled_font_create(cairo_get_font_face(cr), &font_matrix, &ctm, options));
}

// The glyph of one letter in the current font; digits may take the
// font's lining alternates, found by glyph name.
Glyph GlyphOf(cairo_t* cr, const std::string& letter, bool lining) {
  static const char* const kDigits[10] = {"zero", "one", "two",   "three", "four",
                                          "five", "six", "seven", "eight", "nine"};
  CairoScaledFont font = LayoutFont(cr);
  Glyph g{0, 0};
  bool found = false;
  if (lining && letter.size() == 1 && letter[0] >= '0' && letter[0] <= '9') {
    if (FT_Face face = cairo_ft_scaled_font_lock_face(font)) {
      // The digit 7 looks for a glyph named "seven.lnum".
      std::string name = std::string(kDigits[letter[0] - '0']) + ".lnum";
      FT_UInt idx = FT_Get_Name_Index(face, const_cast<char*>(name.c_str()));
      // The face is unlocked before the scaled font is used again below.
      cairo_ft_scaled_font_unlock_face(font);
      // Index 0 means the font has no glyph of that name, so the ordinary figure is used.
      if (idx != 0) {
        g.index = idx;
        found = true;
      }
    }
  }
  // Only the first glyph is taken. If the lookup fails the index stays 0, the font's missing-glyph
  // shape.
  if (!found) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(font, 0, 0, letter.c_str(), int(letter.size()), &glyphs,
                                         &count, nullptr, nullptr,
                                         nullptr) == CAIRO_STATUS_SUCCESS &&
        count > 0)
      g.index = glyphs[0].index;
    cairo_glyph_free(glyphs);
  }
  cairo_glyph_t one{g.index, 0, 0};
  cairo_text_extents_t e;
  cairo_scaled_font_glyph_extents(font, &one, 1, &e);
  g.advance = e.x_advance;
  return g;
}

double CapHalf(cairo_t* cr) {
  cairo_text_extents_t e;
  cairo_scaled_font_text_extents(LayoutFont(cr), "H", &e);
  // The bearing is negative for a letter rising above the baseline: -20 gives 10, so a baseline 10
  // below the centre line centres the capitals on it.
  return -e.y_bearing / 2;
}

void GlyphPath(cairo_t* cr, const Glyph& g, double x, double y) {
  cairo_glyph_t one{g.index, x, y};
  cairo_glyph_path(cr, &one, 1);
}

}  // namespace

double TextWidth(cairo_t* cr, const TextStyle& style, const std::string& text) {
  Use(cr, style);
  double w = 0;
  auto letters = Letters(text);
  for (const auto& l : letters) w += GlyphOf(cr, l, style.lining).advance + style.tracking;
  // Tracking goes between letters only, so the last one is taken off: three advances of 10 with
  // tracking 2 give 36 - 2 = 34.
  return letters.empty() ? 0 : w - style.tracking;
}

void TextPath(cairo_t* cr, const TextStyle& style, const std::string& text, double x, double y,
              double angle) {
  double w = TextWidth(cr, style, text);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  double pen = -w / 2, base = CapHalf(cr);
  for (const auto& l : Letters(text)) {
    Glyph g = GlyphOf(cr, l, style.lining);
    GlyphPath(cr, g, pen, base);
    pen += g.advance + style.tracking;
  }
  cairo_restore(cr);
}

void ArcTextPath(cairo_t* cr, const TextStyle& style, const std::string& text, double cx, double cy,
                 double radius, double angle, bool inside) {
  double w = TextWidth(cr, style, text);
  double base = CapHalf(cr);
  // Angles grow clockwise from up, so text along the bottom has to advance by falling angles to
  // read from left to right.
  double dir = inside ? -1 : 1;
  double a = angle - dir * (w / 2) / radius;
  for (const auto& l : Letters(text)) {
    Glyph g = GlyphOf(cr, l, style.lining);
    double adv = g.advance;
    // Each letter is turned about the middle of its advance, so it sits square to the circle
    // there.
    double mid = a + dir * (adv / 2) / radius;
    cairo_save(cr);
    cairo_translate(cr, cx + radius * std::sin(mid), cy - radius * std::cos(mid));
    // The half turn points the letters' tops at the centre; at the very bottom, mid is pi and the
    // letter stands upright.
    cairo_rotate(cr, inside ? mid + kPi : mid);
    GlyphPath(cr, g, -adv / 2, base);
    cairo_restore(cr);
    a += dir * (adv + style.tracking) / radius;
  }
}

}  // namespace mapgen
