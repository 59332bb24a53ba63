// Rows of 24-bit pixels (blue, green, red) widened to 32 bits (blue, green,
// red, 0), what a true-colour screen holds. Four pixels go as three words
// read and four written rather than a byte at a time: a hand tick's paint
// widens some 40,000 to 110,000 pixels.
#pragma once
#include <cstdint>
#include <cstring>

namespace bmp {

// n pixels from from to to; the two do not overlap. Little-endian words,
// as on every machine Windows runs on.
inline void WidenPixels24To32(const uint8_t* from, uint8_t* to, int n) {
  int i = 0;
  for (; i + 4 <= n; i += 4, from += 12, to += 16) {
    uint32_t a, b, c;
    std::memcpy(&a, from, 4);      // b0 g0 r0 b1
    std::memcpy(&b, from + 4, 4);  // g1 r1 b2 g2
    std::memcpy(&c, from + 8, 4);  // r2 b3 g3 r3
    const uint32_t out[4] = {a & 0xFFFFFFu, (a >> 24) | (b & 0xFFFFu) << 8,
                             (b >> 16) | (c & 0xFFu) << 16, c >> 8};
    std::memcpy(to, out, sizeof out);
  }
  for (; i < n; ++i, from += 3, to += 4) {
    to[0] = from[0];
    to[1] = from[1];
    to[2] = from[2];
    to[3] = 0;
  }
}

}  // namespace bmp
