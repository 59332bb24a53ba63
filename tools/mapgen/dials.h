// The 25 painted clock faces, without hands, at the centres of ClockFaces.
#pragma once
#include <vector>

#include "mapgen/canvas.h"
#include "mapgen/fonts.h"

namespace mapgen {

enum class DialStyle {
  kTickRing,      // thin white ring with tick marks
  kArabicRing,    // ring of white Arabic numerals
  kRomanRing,     // ring of white Roman numerals
  kDotRing,       // ring of white dots
  kGlass,         // smoked glass: the map shows through
  kCreamEnamel,   // opaque cream enamel, black Roman numerals
  kWhiteEnamel,   // opaque white enamel, black Arabic numerals
  kSkeleton,      // open Roman numerals, a fixed cross of bars, a centre boss
  kLens,          // magnifying lens with dark block markers
  kFreeNumerals,  // large numerals spread over the map, no dial
};

struct Dial {
  int face;  // 1..25
  double cx, cy;
  double reach;   // FaceReach of the face
  double radius;  // painted radius, never below the reach
  DialStyle style;
};

DialStyle StyleOfFace(int face);
// Light dials go under black hands, dark or smoked ones under white hands.
bool IsLightStyle(DialStyle style);

// Radii as large as the style wants, but keeping clear of the neighbours and
// of the picture's edges (the left rule is 6 px wide, the right one near x 5000).
std::vector<Dial> LayoutDials(int width, int height);

void PaintDials(Canvas& canvas, const Fonts& fonts);

// Cairo parts of each style (dial_styles.cpp); pixel effects come first.
void DrawDial(cairo_t* cr, const Dial& dial, const Fonts& fonts);

}  // namespace mapgen
