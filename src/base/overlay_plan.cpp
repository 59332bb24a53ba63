/*
 * Decides whether layers can go straight to a surface, and paints them either way. PlanDirect
 * refuses as soon as a layer showing in the area is not opaque or meets an earlier one;
 * PaintDirect then needs the same layer list, as the plan holds indexes into it. PaintComposed
 * accepts overlaps, since later layers paint over earlier ones.
 */
#include "base/overlay_plan.h"

#include "base/rect_difference.h"

namespace px {

bool PlanDirect(const std::vector<Layer>& layers, const Rect& area, DirectPlan& plan) {
  plan.layers.clear();
  plan.parts.clear();
  plan.bare.clear();
  for (size_t i = 0; i < layers.size(); ++i) {
    const Rect part = Intersection(layers[i].bounds, area);
    if (part.Empty()) continue;
    if (!layers[i].opaque) return false;
    // Whole bounds suffice here: part lies within area, so any overlap does too.
    for (size_t below : plan.layers)
      if (Overlap(layers[below].bounds, part)) return false;
    plan.layers.push_back(i);
    plan.parts.push_back(part);
  }
  // None bare where one layer covers it all (a piece of a picture filling
  // the window): the common case needs nothing worked out.
  const bool covered = std::any_of(plan.parts.begin(), plan.parts.end(),
                                   [&area](const Rect& p) { return p == area; });
  if (!covered) AppendDifference(area, plan.parts.data(), plan.parts.size(), plan.bare);
  return true;
}

void PaintDirect(const DirectPlan& plan, LayerPainter& to) {
  // Only a plan for which PlanDirect returned true may come here.
  if (!plan.bare.empty()) to.Background(plan.bare.data(), plan.bare.size());
  for (size_t i = 0; i < plan.layers.size(); ++i) to.PaintLayer(plan.layers[i], plan.parts[i]);
}

void PaintComposed(const std::vector<Layer>& layers, const Rect& area, LayerPainter& to) {
  if (area.Empty()) return;
  to.Background(&area, 1);
  for (size_t i = 0; i < layers.size(); ++i) {
    const Rect part = Intersection(layers[i].bounds, area);
    if (!part.Empty()) to.PaintLayer(i, part);
  }
}

}  // namespace px
