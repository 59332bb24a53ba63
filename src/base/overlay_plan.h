// How pictures laid over a background in order reach a surface with each
// pixel written once, so that nothing flickers: straight to the surface
// where the pictures showing in an area are opaque and lie side by side,
// else composed off screen a band of rows at a time, so that only the rows
// that need it (a line of text over a picture) go through the buffer.
// Platform-free: the product paints through the window system's calls, the
// tests into memory.
#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "base/rect.h"

namespace px {

// A picture shown over the background, in the surface's coordinates.
struct Layer {
  Rect bounds;
  // Its paint covers every pixel of bounds.
  bool opaque = false;
};

// What paints the background and the layers on one surface, a rectangle a
// call.
class LayerPainter {
 public:
  // The background colour over count rectangles apart from one another.
  virtual void Background(const Rect* parts, size_t count) = 0;
  // Layer index's pixels within part (within its bounds).
  virtual void PaintLayer(size_t index, const Rect& part) = 0;

 protected:
  ~LayerPainter() = default;
};

// An area painted straight to the surface: each layer showing in it with
// the part it shows (bottom first), and the background left bare.
struct DirectPlan {
  std::vector<size_t> layers;
  std::vector<Rect> parts;
  std::vector<Rect> bare;
};

// The plan of painting area straight, when every layer showing in it is
// opaque and none overlaps another there; false (plan undefined) else.
bool PlanDirect(const std::vector<Layer>& layers, const Rect& area, DirectPlan& plan);
// The background, then the layers, as planned.
void PaintDirect(const DirectPlan& plan, LayerPainter& to);
// The background over area, then every layer's part in it, bottom first: a
// painter's algorithm, for a surface off screen that goes on screen whole.
void PaintComposed(const std::vector<Layer>& layers, const Rect& area, LayerPainter& to);

// area straight where direct(area) can, else band by band of bandRows rows
// from its top: each band straight (direct(band)), else composed(band).
template <typename Direct, typename Composed>
void PaintInBands(const Rect& area, int bandRows, Direct&& direct, Composed&& composed) {
  if (area.Empty() || direct(area)) return;
  for (int top = area.top; top < area.bottom; top += bandRows) {
    const Rect band{area.left, top, area.right, std::min(area.bottom, top + bandRows)};
    if (!direct(band)) composed(band);
  }
}

}  // namespace px
