/*
 * Decides from rectangles alone which display goes on which monitor. LayDisplays drops empty and
 * repeated rectangles, picks the primary and gives each area a scale and a centred band. Its areas
 * after the first go to PlanReLay, which matches them with the rectangles already covered and only
 * returns indexes, leaving the moving and closing to the caller.
 */
#include "display/monitor_layout.h"

#include <algorithm>

#include "display/scrolling.h"

namespace {

// Right and bottom edges lie outside, so a point on the border of two adjoining monitors belongs
// to one of them.
bool Contains(const ScreenRect& r, int x, int y) {
  return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
}

}  // namespace

std::vector<DisplayArea> LayDisplays(
    const std::vector<MonitorArea>& monitors, int pictureHeight,
    const std::function<BandScale(BandScale wanted)>& usableScale) {
  std::vector<const MonitorArea*> usable;
  for (const MonitorArea& m : monitors) {
    if (m.Rect.Empty()) continue;
    auto same = std::find_if(usable.begin(), usable.end(),
                             [&](const MonitorArea* u) { return u->Rect == m.Rect; });
    if (same == usable.end()) {
      usable.push_back(&m);
    } else if (m.Primary && !(*same)->Primary) {
      *same = &m;  // a mirror of the primary is the primary
    }
  }
  if (usable.empty()) return {};

  auto primary =
      std::find_if(usable.begin(), usable.end(), [](const MonitorArea* m) { return m->Primary; });
  if (primary == usable.end())
    primary = std::find_if(usable.begin(), usable.end(),
                           [](const MonitorArea* m) { return Contains(m->Rect, 0, 0); });
  if (primary == usable.end()) primary = usable.begin();

  std::vector<DisplayArea> out;
  auto add = [&](const MonitorArea* m, bool isPrimary) {
    const BandScale scale = usableScale ? usableScale(ScaleForDpi(m->Dpi)) : BandScale{};
    // Multiplying first keeps the fraction that Quarters / kOne would lose.
    const int height = pictureHeight * scale.Quarters / BandScale::kOne;
    out.push_back({m->Rect, CenteredTop(m->Rect.Height(), height), isPrimary, scale});
  };
  add(*primary, true);
  for (auto it = usable.begin(); it != usable.end(); ++it)
    if (it != primary) add(*it, false);
  return out;
}

ReLayPlan PlanReLay(const std::vector<ScreenRect>& existing,
                    const std::vector<DisplayArea>& wanted) {
  // With A, B, C open and B, D wanted, B keeps display 1, D takes over display 0, and display 2 is
  // closed: Source is {1, 0}, Closed is {2}.
  ReLayPlan plan;
  plan.Source.assign(wanted.size(), -1);
  std::vector<bool> taken(existing.size(), false);
  // Unchanged monitors first, so that their displays are not moved.
  for (size_t w = 0; w < wanted.size(); ++w)
    for (size_t e = 0; e < existing.size(); ++e)
      if (!taken[e] && existing[e] == wanted[w].Rect) {
        plan.Source[w] = int(e);
        taken[e] = true;
        break;
      }
  size_t next = 0;
  for (size_t w = 0; w < wanted.size(); ++w) {
    if (plan.Source[w] >= 0) continue;
    while (next < existing.size() && taken[next]) ++next;
    // The monitors left over keep their -1 and get new displays.
    if (next == existing.size()) break;
    plan.Source[w] = int(next);
    taken[next] = true;
  }
  for (size_t e = 0; e < existing.size(); ++e)
    if (!taken[e]) plan.Closed.push_back(int(e));
  return plan;
}
