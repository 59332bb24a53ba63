/*
 * Plans how one copy of on-screen pixels can stand in for repainting pictures that all moved by
 * the same step. The small tests tell whether moves qualify, and PlanScrollCopy fills the copy's
 * rectangles and its repaint list. AddCopiedOver appends to that list and reads dst, so it has to
 * come after a successful plan, which clears the one and sets the other.
 */
#include "base/scroll_copy.h"

#include <cstdlib>

#include "base/rect_difference.h"

namespace px {

namespace {
Rect Moved(Rect r, const Step& s) {
  return Rect{r.left + s.dx, r.top + s.dy, r.right + s.dx, r.bottom + s.dy};
}
}  // namespace

bool ShortStraight(const Step& step, int maxStep) {
  // Equal answers mean no move at all or a diagonal one; both are refused.
  if ((step.dx == 0) == (step.dy == 0)) return false;
  return std::abs(step.dx) <= maxStep && std::abs(step.dy) <= maxStep;
}

bool MovedBy(const Move& m, const Step& step) {
  const Step s = StepOf(m);
  const int w = m.from.Width(), h = m.from.Height();
  if (s.dx != step.dx || s.dy != step.dy || m.to.Width() != w || m.to.Height() != h) return false;
  return std::abs(step.dx) < w && std::abs(step.dy) < h;
}

bool OldPlacesFill(const Move* moves, size_t count, const Rect& area) {
  long long covered = 0;
  for (size_t i = 0; i < count; ++i) {
    const Rect part = Intersection(moves[i].from, area);
    if (part.Empty()) continue;
    // Without this test, pixels covered twice would count twice in the sum and could hide a gap
    // elsewhere.
    for (size_t j = 0; j < i; ++j)
      if (Overlap(moves[j].from, part)) return false;
    covered += 1LL * part.Width() * part.Height();
  }
  return covered == 1LL * area.Width() * area.Height();
}

bool PlanScrollCopy(const Move* moves, size_t count, const Step& step, const Rect& client,
                    ScrollCopy& copy, std::vector<Rect>& scratch) {
  copy.repaint.clear();
  // Their old places on screen, and everything they touched.
  std::vector<Rect>& before = scratch;
  before.clear();
  for (size_t i = 0; i < count; ++i) {
    const Rect part = Intersection(moves[i].from, client);
    if (!part.Empty()) before.push_back(part);
  }
  Rect box;
  for (const Rect& r : before) box = Bounds(box, r);
  // One rectangle: nothing of their box is left out.
  if (box.Empty()) return false;
  // Whatever the old places leave uncovered of their box lands in repaint, so an empty list proves
  // they fill it.
  AppendDifference(box, before.data(), before.size(), copy.repaint);
  if (!copy.repaint.empty()) return false;
  // Pixels of the old places that stay on screen after the move.
  copy.src = Intersection(box, Moved(client, Step{-step.dx, -step.dy}));
  if (copy.src.Empty()) return false;
  copy.dst = Moved(copy.src, step);
  copy.clip = Bounds(copy.src, copy.dst);
  for (size_t i = 0; i < count; ++i) {
    const Rect touched = Intersection(Bounds(moves[i].from, moves[i].to), client);
    AppendDifference(touched, &copy.dst, 1, copy.repaint);
  }
  return true;
}

void AddCopiedOver(const Rect& bounds, const Step& step, ScrollCopy& copy) {
  for (const Rect& r : {bounds, Moved(bounds, step)}) {
    const Rect part = Intersection(r, copy.dst);
    if (!part.Empty()) copy.repaint.push_back(part);
  }
}

}  // namespace px
