// Where and which way a band starts: the displays' uniform random generator,
// seeded once from the clock, or one fixed start for a benchmark.
#pragma once
#include <cstdint>
#include <optional>
#include <random>

// A band's start: img1's place and the direction (1: right; otherwise left).
struct BandStart {
  int Left;
  int Direction;
};

class BandRandom {
 public:
  void Seed(uint32_t seed) { generator_.seed(seed); }
  // A uniform integer in 0..n-1 (0 when n <= 0).
  int Below(int n);

 private:
  std::mt19937 generator_;
};

// Where the bands start. At random by default; a benchmark program that
// measures one case fixes it (the saver never does).
class BandStarts {
 public:
  BandStarts() = default;
  static BandStarts Fixed(BandStart start);

  // Seeds the random starts; a fixed start stays as it is.
  void Seed(uint32_t seed) { random_.Seed(seed); }
  // The next band's start on a picture of the given width: a place in
  // 0..width-1 drawn first, then the direction.
  BandStart Next(int width);

 private:
  BandRandom random_;
  std::optional<BandStart> fixed_;
};
