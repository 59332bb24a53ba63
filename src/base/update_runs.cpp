/*
 * Chooses between painting a region as its box or in parts, and works out those parts. UpdateRuns
 * cuts pieces at band edges, sorts them by band and left edge, then joins close neighbours in one
 * sweep.
 */
#include "base/update_runs.h"

#include <algorithm>

namespace px {

namespace {
// The band holding row y (rows below 0 too).
int BandOf(int y, int rows) { return y >= 0 ? y / rows : -((-y + rows - 1) / rows); }
}  // namespace

bool PaintInParts(const std::vector<Rect>& pieces, const Rect& box, const UpdateSplit& split) {
  if (pieces.empty() || pieces.size() > split.maxPieces) return false;
  long long covered = 0;
  for (const Rect& r : pieces) covered += 1LL * r.Width() * r.Height();
  // Multiplied out to avoid rounding: with a share of 4 and a box of 100 pixels, 24 covered pass
  // and 25 do not.
  return covered * split.shareOfBox < 1LL * box.Width() * box.Height();
}

void UpdateRuns(const std::vector<Rect>& pieces, const UpdateSplit& split, std::vector<Rect>& out) {
  const int rows = split.bandRows;
  out.clear();
  for (const Rect& r : pieces) {
    if (r.Empty()) continue;
    for (int band = BandOf(r.top, rows); band * rows < r.bottom; ++band)
      out.push_back(Rect{r.left, std::max(r.top, band * rows), r.right,
                         std::min(r.bottom, (band + 1) * rows)});
  }
  std::sort(out.begin(), out.end(), [rows](const Rect& a, const Rect& b) {
    const int ba = BandOf(a.top, rows), bb = BandOf(b.top, rows);
    return ba != bb ? ba < bb : a.left < b.left;
  });
  // Runs joined in place: a run's box is written over its first part.
  size_t kept = 0;
  for (size_t i = 0; i < out.size();) {
    Rect box = out[i];
    const int band = BandOf(box.top, rows);
    // The gap counts from the run's furthest right edge so far: with gap 8, columns 0-10, 15-20
    // and 40-50 become 0-20 and 40-50.
    for (++i;
         i < out.size() && BandOf(out[i].top, rows) == band && out[i].left <= box.right + split.gap;
         ++i)
      box = Bounds(box, out[i]);
    out[kept++] = box;
  }
  out.resize(kept);
}

}  // namespace px
