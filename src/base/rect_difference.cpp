#include "base/rect_difference.h"

#include <algorithm>

namespace px {

void AppendDifference(const Rect& from, const Rect* holes, size_t count, std::vector<Rect>& out) {
  const size_t first = out.size();
  if (from.Empty()) return;
  out.push_back(from);
  for (size_t h = 0; h < count; ++h) {
    const Rect& hole = holes[h];
    if (hole.Empty()) continue;
    // The pieces split off below lie outside this hole: only those there
    // before it need a look.
    const size_t end = out.size();
    for (size_t i = first; i < end; ++i) {
      const Rect p = out[i];
      if (!Overlap(p, hole)) continue;
      // What lies above and below the hole across the piece's width, and
      // beside it within the hole's rows.
      const int top = std::max(p.top, hole.top), bottom = std::min(p.bottom, hole.bottom);
      const Rect around[4] = {{p.left, p.top, p.right, hole.top},
                              {p.left, hole.bottom, p.right, p.bottom},
                              {p.left, top, hole.left, bottom},
                              {hole.right, top, p.right, bottom}};
      out[i] = Rect{};  // taken away at the end if nothing takes its place
      bool placed = false;
      for (const Rect& a : around) {
        if (a.Empty()) continue;
        if (!placed)
          out[i] = a, placed = true;
        else
          out.push_back(a);
      }
    }
  }
  out.erase(
      std::remove_if(out.begin() + long(first), out.end(), [](const Rect& r) { return r.Empty(); }),
      out.end());
}

}  // namespace px
