// The runs of set pixels in one row of a one-bit image whose first pixel is
// the most significant bit of the row's first byte, as a one-bit DIB lays
// out its rows. Whole 32-bit words are read at a time: a line's row is
// mostly clear, and a zero word is skipped in one test instead of eight.
#pragma once
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace bmp {

// Appends each run of set pixels among the first width pixels of row as
// [first, past) columns, offset added. Pixels past width are ignored. The
// row must be readable up to a multiple of four bytes (DIB rows are).
inline void AppendSetRuns(const uint8_t* row, int width, int offset,
                          std::vector<std::pair<int, int>>& runs) {
  int open = -1;  // where a run that reached the end of the last word began
  for (int x0 = 0; x0 < width; x0 += 32) {
    uint32_t word;
    std::memcpy(&word, row + x0 / 8, sizeof word);
    word = __builtin_bswap32(word);  // the row's first pixel in the top bit
    const int n = width - x0 < 32 ? width - x0 : 32;
    if (n < 32) word &= ~0u << (32 - n);
    int bit = 0;
    while (bit < 32) {
      const uint32_t rest = word << bit;
      if (open < 0) {
        if (rest == 0) break;
        bit += __builtin_clz(rest);
        open = x0 + bit;
        continue;
      }
      // Within a run: the zeros shifted in at the bottom end the count at
      // the word's end at the latest.
      const uint32_t clear = ~rest;
      const int ones = clear ? __builtin_clz(clear) : 32;
      if (bit + ones == 32) break;  // it may go on in the next word
      bit += ones;
      runs.emplace_back(offset + open, offset + x0 + bit);
      open = -1;
    }
  }
  if (open >= 0) runs.emplace_back(offset + open, offset + width);
}

}  // namespace bmp
