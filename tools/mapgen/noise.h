// Seeded hash noise for the engraved textures. Everything is a pure function
// of its arguments, so the picture comes out the same on every run.
#pragma once
#include <cstdint>

namespace mapgen {

uint32_t Hash3(int32_t x, int32_t y, uint32_t seed);
// Uniform in [0, 1).
float Random01(int32_t x, int32_t y, uint32_t seed);

// Smooth value noise in [-1, 1]. With period > 0 the lattice repeats every
// `period` cells in x, which makes a texture continue across the band's seam.
float ValueNoise(float x, float y, uint32_t seed, int period = 0);

// Sum of octaves; each octave doubles the frequency (and the period).
float Fbm(float x, float y, int octaves, uint32_t seed, int period = 0);

}  // namespace mapgen
