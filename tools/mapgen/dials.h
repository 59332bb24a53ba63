// The 25 painted clock faces, without hands, at the centres of ClockFaces.
#pragma once
#include <vector>

#include "mapgen/canvas.h"
#include "mapgen/fonts.h"

namespace mapgen {

enum class DialStyle {
  kTickRing,      // thin white ring with tick marks
  kArabicRing,    // ring of white numerals
  kRomanRing,     // ring of white numerals turned to the centre
  kDotRing,       // ring of white dots
  kGlass,         // smoked glass: the map shows through
  kCreamEnamel,   // opaque cream enamel, black numerals
  kWhiteEnamel,   // opaque white enamel, black numerals
  kSkeleton,      // open numerals, a fixed cross of bars, a centre boss
  kLens,          // magnifying lens with dark block markers
  kFreeNumerals,  // large numerals spread over the map, no dial
};
constexpr int kDialStyleCount = int(DialStyle::kFreeNumerals) + 1;

// Which figures a face's numerals are set in; kNone for styles without.
enum class Numerals { kNone, kArabic, kRoman };

// Light dials go under black hands, dark or smoked ones under white hands.
enum class Tone { kLight, kDark };

struct Dial {
  int face;  // 1..25
  double cx, cy;
  double reach;   // FaceReach of the face
  double radius;  // painted radius, never below the reach
  DialStyle style;
  Numerals numerals;
};

// Everything that makes one style. The pixel effect works on the map under
// the dial first; the ink (engraving and paint, with cairo) goes over it.
struct DialLook {
  DialStyle style;
  Tone tone;
  double pad, pad_per_reach;  // room wanted beyond the reach: pad + pad_per_reach * reach
  void (*effect)(Canvas& canvas, const Dial& dial);
  void (*ink)(cairo_t* cr, const Dial& dial, const Fonts& fonts);
};

// Throws std::out_of_range outside 1..25.
DialStyle StyleOfFace(int face);
Numerals NumeralsOfFace(int face);
const DialLook& LookOf(DialStyle style);
bool IsLightStyle(DialStyle style);

// Radii as large as the style wants, but keeping clear of the neighbours and
// of the picture's edges (the left rule is 6 px wide, the right one near x 5000).
std::vector<Dial> LayoutDials(int width, int height);

void PaintDials(Canvas& canvas, const Fonts& fonts);

}  // namespace mapgen
