/*
 * Finds the three typefaces on the system and turns each into a cairo font face. A file is looked
 * for in two fixed directories and then through fontconfig, opened with FreeType and wrapped for
 * cairo. The FreeType library is shared by all of them, and each FreeType face is tied to the
 * lifetime of its cairo face.
 */
#include "mapgen/fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>
#include <stdexcept>

namespace mapgen {

namespace {

FT_Library Library() {
  // Started on first use and then shared. If starting throws, the next call tries again.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) throw std::runtime_error("cannot start FreeType");
    return l;
  }();
  return lib;
}

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Cairo tells user data apart by the key's address, so the content does not matter.
const cairo_user_data_key_t kFaceKey{};

CairoFontFace Load(const char* file, const char* family, const char* style) {
  std::string path = FindFontFile(file, family, style);
  if (path.empty())
    throw std::runtime_error(
        std::string("font ") + file + " (" + family + " " + style +
        ") not found under /usr/share/fonts; install fonts-ebgaramond and fonts-ebgaramond-extra");
  FT_Face face = nullptr;
  if (FT_New_Face(Library(), path.c_str(), 0, &face) != 0)
    throw std::runtime_error("cannot load font " + path);
  CairoFontFace cf(cairo_ft_font_face_create_for_ft_face(face, 0));
  // The FreeType face lives as long as cairo's face does.
  cairo_font_face_set_user_data(cf, &kFaceKey, face,
                                [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
  return cf;
}

}  // namespace

std::string FindFontFile(const std::string& file_name, const std::string& family,
                         const std::string& style) {
  const char* dirs[] = {"/usr/share/fonts/opentype/ebgaramond/",
                        "/usr/share/fonts/truetype/ebgaramond/"};
  for (const char* d : dirs) {
    std::string p = std::string(d) + file_name;
    if (Exists(p)) return p;
    // The last four characters are taken to be the extension: "EBGaramond12-Regular.otf" is also
    // tried as "EBGaramond12-Regular.ttf". Names must be at least four characters long.
    std::string ttf = p.substr(0, p.size() - 4) + ".ttf";
    if (Exists(ttf)) return ttf;
  }
  std::string found;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>(style.c_str()));
  FcObjectSet* props = FcObjectSetBuild(FC_FILE, FC_STYLE, nullptr);
  FcFontSet* set = FcFontList(nullptr, pat, props);
  if (set && set->nfont > 0) {
    // The string belongs to the font set, so it is copied into found before the set is destroyed.
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[0], FC_FILE, 0, &file) == FcResultMatch)
      found = reinterpret_cast<char*>(file);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(props);
  FcPatternDestroy(pat);
  return found;
}

Fonts LoadFonts() {
  Fonts f;
  f.regular = Load("EBGaramond12-Regular.otf", "EB Garamond", "12 Regular");
  f.italic = Load("EBGaramond12-Italic.otf", "EB Garamond", "12 Italic");
  f.capitals = Load("EBGaramondSC12-Regular.otf", "EB Garamond SC", "12 Regular");
  return f;
}

void ReleaseFonts(Fonts& f) {
  // A face still referenced elsewhere in cairo lives on until that reference goes.
  f.regular.reset();
  f.italic.reset();
  f.capitals.reset();
}

}  // namespace mapgen
