// The uniform random generator of the display: seeded once from the clock,
// it picks where and which way the band starts.
#pragma once
#include <cstdint>

void SeedRandom(uint32_t seed);
// A uniform integer in 0..n-1 (0 when n <= 0).
int RandomBelow(int n);
