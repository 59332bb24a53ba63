#include "display/band_random.h"

#include <random>

namespace {
std::mt19937& Generator() {
  static std::mt19937 g;
  return g;
}
}  // namespace

void SeedRandom(uint32_t seed) { Generator().seed(seed); }

int RandomBelow(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(Generator());
}
