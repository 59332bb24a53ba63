// The runs of set pixels in a one-bit row, against a pixel-by-pixel reading
// of the same row: runs that end at, start at and cross word boundaries,
// pixels past the width, and rows of random pixels.
#include "base/bit_runs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using Runs = std::vector<std::pair<int, int>>;

// A row of width pixels, padded to whole words, with the given columns set.
std::vector<uint8_t> Row(int width, const std::vector<std::pair<int, int>>& set) {
  std::vector<uint8_t> row(size_t((width + 31) / 32) * 4 + 4, 0);
  for (const auto& [first, past] : set)
    for (int x = first; x < past; ++x) row[size_t(x) / 8] |= uint8_t(0x80 >> (x % 8));
  return row;
}

// One pixel at a time, as the row says.
Runs PixelByPixel(const std::vector<uint8_t>& row, int width, int offset) {
  Runs runs;
  for (int x = 0; x < width;) {
    if (!(row[size_t(x) / 8] & (0x80 >> (x % 8)))) {
      ++x;
      continue;
    }
    const int first = x;
    while (x < width && (row[size_t(x) / 8] & (0x80 >> (x % 8)))) ++x;
    runs.emplace_back(offset + first, offset + x);
  }
  return runs;
}

Runs Found(const std::vector<uint8_t>& row, int width, int offset) {
  Runs runs;
  bmp::AppendSetRuns(row.data(), width, offset, runs);
  return runs;
}

TEST(BitRuns, FindsEveryRunWhereverWordsBreakIt) {
  struct Case {
    const char* what;
    int width;
    Runs set;  // columns set in the row
    Runs expected;
  };
  const Case cases[] = {
      {"a clear row", 70, {}, {}},
      {"a full row over three words", 70, {{0, 70}}, {{0, 70}}},
      {"a run ending at a word's end", 64, {{20, 32}}, {{20, 32}}},
      {"a run starting at a word's start", 64, {{32, 40}}, {{32, 40}}},
      {"a run across a word boundary", 64, {{28, 40}}, {{28, 40}}},
      {"a run over a whole word and more", 100, {{31, 65}}, {{31, 65}}},
      {"single pixels at the words' edges",
       64,
       {{0, 1}, {31, 32}, {32, 33}, {63, 64}},
       {{0, 1}, {31, 33}, {63, 64}}},
      {"several runs in one word", 32, {{1, 3}, {5, 6}, {10, 20}}, {{1, 3}, {5, 6}, {10, 20}}},
      {"pixels past the width ignored", 40, {{36, 48}}, {{36, 40}}},
      {"a run ending at the width", 45, {{40, 45}}, {{40, 45}}},
      {"one pixel wide", 1, {{0, 1}}, {{0, 1}}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> row = Row(c.width + 16, c.set);
    Runs expected;
    for (const auto& [first, past] : c.expected) expected.emplace_back(first + 7, past + 7);
    EXPECT_EQ(Found(row, c.width, 7), expected) << c.what;
  }
}

TEST(BitRuns, RandomRowsReadAsPixelByPixel) {
  std::mt19937 random(20261221);
  for (int i = 0; i < 2000; ++i) {
    const int width = 1 + int(random() % 300);
    std::vector<uint8_t> row(size_t((width + 31) / 32) * 4);
    // Sparse and dense rows alike: long runs, as lines leave, and noise.
    const unsigned density = random() % 4;
    for (uint8_t& b : row) {
      b = uint8_t(random());
      if (density == 0) b = 0;
      if (density == 1) b &= uint8_t(random());
      if (density == 3) b |= uint8_t(random());
    }
    ASSERT_EQ(Found(row, width, -3), PixelByPixel(row, width, -3)) << "width " << width;
  }
}

}  // namespace
