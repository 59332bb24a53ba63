/*
 * Draws a band's start from the generator, or repeats the fixed one.
 */
#include "display/band_random.h"

int BandRandom::Below(int n) {
  if (n <= 0) return 0;
  // The distribution includes its upper bound, hence n - 1.
  return std::uniform_int_distribution<int>(0, n - 1)(generator_);
}

BandStarts BandStarts::Fixed(BandStart start) {
  BandStarts starts;
  starts.fixed_ = start;
  return starts;
}

BandStart BandStarts::Next(int width) {
  if (fixed_) return *fixed_;
  const int left = random_.Below(width);
  return {left, random_.Below(2)};
}
