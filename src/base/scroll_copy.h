// Moving opaque pictures by a short straight step with one copy of what is
// on screen: which pixels the copy takes and where they go, and what else
// the move leaves to repaint. The window system repaints the strip the
// copy uncovers itself. Platform-free.
#pragma once
#include <cstddef>
#include <vector>

#include "base/rect.h"

namespace px {

// One picture's move: where it stood and where it stands now.
struct Move {
  Rect from, to;
};

struct Step {
  int dx = 0, dy = 0;
};

// How far the move went.
inline Step StepOf(const Move& m) { return Step{m.to.left - m.from.left, m.to.top - m.from.top}; }
// Along one axis only, by at most maxStep pixels: one copy per move then
// keeps the order of reads and writes trivial, and a long jump repaints.
bool ShortStraight(const Step& step, int maxStep);
// The move went by step, kept its size, and moved by less than its size
// (some of its pixels stay on screen).
bool MovedBy(const Move& m, const Step& step);

// Whether the old places, apart from one another and within area, add up
// to all of it.
bool OldPlacesFill(const Move* moves, size_t count, const Rect& area);

// One copy within a window's client area.
struct ScrollCopy {
  Rect src, dst;  // dst is src moved by the step
  // Source and destination together: the copy's clip, so that only the
  // strip it uncovers (src less dst) is repainted by the window system.
  Rect clip;
  // What else the moves touched that the copy did not put in place,
  // overlapping or not; the uncovered strip may be among them.
  std::vector<Rect> repaint;
};

// The copy that moves every picture by step (all of them MovedBy it): false
// when their old places on screen do not make one rectangle (pictures side
// by side), or no pixel of them stays on screen.
bool PlanScrollCopy(const Move* moves, size_t count, const Step& step, const Rect& client,
                    ScrollCopy& copy, std::vector<Rect>& scratch);
// A picture above the moved ones that stayed at bounds: the copy carried
// its pixels along into dst and copied others over it, which adds those
// parts of dst to repaint.
void AddCopiedOver(const Rect& bounds, const Step& step, ScrollCopy& copy);

}  // namespace px
