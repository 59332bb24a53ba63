/*
 * Decides which dial each clock face gets, how large it may be, and paints them all onto the map.
 * A fixed table gives each face its style and numerals, and the style's entry from LookOf supplies
 * the padding, the pixel effect and the ink. Layout first gives every dial the radius its style
 * wants and then cuts it back to the room available. Painting runs all pixel effects before any
 * cairo drawing.
 */
#include "mapgen/dials.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "display/clock_faces.h"

namespace mapgen {

namespace {

struct FaceDial {
  DialStyle style;
  Numerals numerals;
};

const FaceDial& FaceDialOf(int face) {
  using S = DialStyle;
  constexpr Numerals A = Numerals::kArabic, R = Numerals::kRoman, N = Numerals::kNone;
  // The rows start at face 1. Missing rows would be zero-filled and silently become tick rings
  // without numerals.
  static const FaceDial kFaces[kClockFaceCount] = {
      {S::kTickRing, N},     {S::kArabicRing, A},   {S::kWhiteEnamel, A},
      {S::kCreamEnamel, R},  {S::kGlass, N},  // 1-5
      {S::kCreamEnamel, R},  {S::kSkeleton, R},     {S::kRomanRing, R},
      {S::kDotRing, N},      {S::kTickRing, N},  // 6-10
      {S::kLens, N},         {S::kGlass, N},        {S::kRomanRing, R},
      {S::kSkeleton, R},     {S::kWhiteEnamel, A},  // 11-15
      {S::kFreeNumerals, A}, {S::kArabicRing, A},   {S::kDotRing, N},
      {S::kTickRing, N},     {S::kGlass, N},  // 16-20
      {S::kLens, N},         {S::kFreeNumerals, R}, {S::kArabicRing, A},
      {S::kSkeleton, R},     {S::kCreamEnamel, R},  // 21-25
  };
  if (face < 1 || face > kClockFaceCount) throw std::out_of_range("no such face");
  return kFaces[face - 1];
}

}  // namespace

DialStyle StyleOfFace(int face) { return FaceDialOf(face).style; }
Numerals NumeralsOfFace(int face) { return FaceDialOf(face).numerals; }
bool IsLightStyle(DialStyle s) { return LookOf(s).tone == Tone::kLight; }

std::vector<Dial> LayoutDials(int width, int height) {
  std::vector<Dial> dials;
  for (int i = 0; i < kClockFaceCount; ++i) {
    const TClockFace& f = ClockFaces[size_t(i)];
    Dial d{i + 1, double(f.CenterX),  double(f.CenterY),    FaceReach(f),
           0,     StyleOfFace(i + 1), NumeralsOfFace(i + 1)};
    const DialLook& look = LookOf(d.style);
    // With a reach of 100 a skeleton dial asks for 100 + 10 + 16 = 126.
    d.radius = d.reach + (look.pad + look.pad_per_reach * d.reach);
    dials.push_back(d);
  }
  for (Dial& d : dials) {
    // Near the right edge keep a stretch of cloud before the seam's rule
    // (face 1 on the left comes too close for that).
    double limit = std::min({d.cx - 9.0, width - 50.0 - d.cx, d.cy - 3.0, height - 3.0 - d.cy});
    for (const Dial& o : dials) {
      if (o.face == d.face) continue;
      // Share the room between two faces' reaches evenly, leaving a gap.
      double room = std::hypot(d.cx - o.cx, d.cy - o.cy) - d.reach - o.reach - 14.0;
      // Only centres and reaches count here, so the result does not depend on which radii were
      // already cut. With centres 300 apart and reaches 100 and 120, room is 66; the radii may
      // grow to 133 and 153, which leaves the gap of 14.
      limit = std::min(limit, d.reach + room / 2);
    }
    // The lower bound wins over the limit, so a crowded dial still extends 1 unit past its reach.
    d.radius = std::max(d.reach + 1.0, std::min(d.radius, limit));
  }
  return dials;
}

void PaintDials(Canvas& canvas, const Fonts& fonts) {
  std::vector<Dial> dials = LayoutDials(canvas.unit_width(), canvas.unit_height());
  // Effects touch the pixels directly, so pending cairo drawing must be finished first, and cairo
  // must be told of the changes afterwards.
  canvas.Flush();
  for (const Dial& d : dials) LookOf(d.style).effect(canvas, d);
  canvas.MarkDirty();
  CairoContext cr(cairo_create(canvas.surface()));
  for (const Dial& d : dials) {
    // Save and restore keep one dial's colours, clips and line settings from reaching the next.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    LookOf(d.style).ink(cr, d, fonts);
    cairo_restore(cr);
  }
  canvas.Flush();
}

}  // namespace mapgen
