/*
 * Builds noise in layers: Hash3 scrambles a lattice point and a seed, Random01 makes that a
 * fraction, ValueNoise blends the four points around a position, and Fbm adds up octaves of it.
 */
#include "mapgen/noise.h"

#include <cmath>

namespace mapgen {

uint32_t Hash3(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h = seed * 0x9E3779B1u;
  h ^= uint32_t(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= uint32_t(y) * 0xC2B2AE3Du;
  h *= 0x27D4EB2Fu;
  h ^= h >> 15;
  h *= 0x165667B1u;
  h ^= h >> 13;
  return h;
}

float Random01(int32_t x, int32_t y, uint32_t seed) {
  // The top 24 bits fit a float exactly, so the result cannot round up to 1.
  return (Hash3(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

static float Lattice(int32_t x, int32_t y, uint32_t seed, int period) {
  if (period > 0) {
    x %= period;
    // The remainder keeps the sign: with period 8, x = -1 stays -1 and becomes 7 here.
    if (x < 0) x += period;
  }
  return Random01(x, y, seed) * 2.f - 1.f;
}

float ValueNoise(float x, float y, uint32_t seed, int period) {
  float fx = std::floor(x), fy = std::floor(y);
  int32_t ix = int32_t(fx), iy = int32_t(fy);
  float tx = x - fx, ty = y - fy;
  // This curve is flat at both ends, so neighbouring cells join without a crease.
  tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
  ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
  float a = Lattice(ix, iy, seed, period), b = Lattice(ix + 1, iy, seed, period);
  float c = Lattice(ix, iy + 1, seed, period), d = Lattice(ix + 1, iy + 1, seed, period);
  float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
  return top + (bottom - top) * ty;
}

float Fbm(float x, float y, int octaves, uint32_t seed, int period) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed, or all would share one lattice.
    sum += amp * ValueNoise(x, y, seed + 1013u * i, period);
    norm += amp;
    x *= 2;
    y *= 2;
    period *= 2;
    amp *= 0.5f;
  }
  // Dividing by the summed weights keeps the result in [-1, 1]; octaves must be at least 1.
  return sum / norm;
}

}  // namespace mapgen
