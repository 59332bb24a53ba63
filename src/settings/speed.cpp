/*
 * Limits a stored speed to the named positions and gives their texts.
 */
#include "settings/speed.h"

namespace speed {

int Clamp(int32_t stored) {
  if (stored < kMin) return kMin;
  if (stored > kMax) return kMax;
  return static_cast<int>(stored);
}

const char* Text(int position) {
  static const char* const kTexts[kMax - kMin + 1] = {
      "Extremely slow", "Very slow", "Slow", "Fast", "Very fast", "Extremely fast",
  };
  if (position < kMin || position > kMax) return nullptr;
  // Clamp turns 9 into 5, which reads "Extremely fast" here.
  return kTexts[position - kMin];
}

}  // namespace speed
