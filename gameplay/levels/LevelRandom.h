#pragma once
// The random choices of one level build (where props stand, who is in a crowd): a stream of its
// own from the recipe's seed, so the same recipe always builds the same level, whatever else the
// game has drawn from its random numbers.
#include <cstdint>

namespace spokes {

class LevelRandom {
 public:
  explicit LevelRandom(uint64_t seed)
      : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  // splitmix64: small, fast and the same on every platform.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in min..max.
  float Range(float min, float max) {
    return min + (max - min) * static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24);
  }
  // Uniform in 0..count - 1 (0 when count is 0).
  int Index(int count) {
    return count <= 0 ? 0 : static_cast<int>(Next() % static_cast<uint64_t>(count));
  }

 private:
  uint64_t state_;
};

}  // namespace spokes
