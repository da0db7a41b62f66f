#include "engine/math/Random.h"

#include <cmath>

namespace spokes::Random {
namespace {
constexpr uint32_t kDefaultSeed = 0x5B0C35u;

struct State {
  uint64_t s0, s1;
};

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

State Seeded(uint32_t seed) {
  // SplitMix64 spreads a small seed over both words and never yields the all-zero state that
  // would stall xorshift128+.
  uint64_t x = seed;
  State s{SplitMix64(x), SplitMix64(x)};
  if (s.s0 == 0 && s.s1 == 0) s.s1 = 1;
  return s;
}

State state = Seeded(kDefaultSeed);

uint64_t Next() {
  uint64_t s1 = state.s0;
  const uint64_t s0 = state.s1;
  state.s0 = s0;
  s1 ^= s1 << 23;
  state.s1 = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
  return state.s1 + s0;
}

uint32_t Next32() {
  return static_cast<uint32_t>(Next() >> 32);
}  // the high bits are the best

float SignedUnit() {
  return Range(-1.0f, 1.0f);
}
}  // namespace

void InitState(uint32_t seed) {
  state = Seeded(seed);
}

float value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 lets both 0 and 1 come up.
  constexpr float kScale = 1.0f / 16777215.0f;
  return static_cast<float>(Next32() >> 8) * kScale;
}

float Range(float min, float max) {
  return min + (max - min) * value();
}

int Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Multiply-and-shift maps 32 random bits onto the span; its bias is below span / 2^32.
  const uint64_t offset = (static_cast<uint64_t>(Next32()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(offset));
}

Vector3 insideUnitSphere() {
  for (;;) {  // rejection keeps the distribution uniform; about half the draws are accepted
    const Vector3 p{SignedUnit(), SignedUnit(), SignedUnit()};
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}

Vector3 onUnitSphere() {
  for (;;) {
    const Vector3 p{SignedUnit(), SignedUnit(), SignedUnit()};
    const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
    if (lengthSquared <= 1.0f && lengthSquared > 1e-4f) return p / std::sqrt(lengthSquared);
  }
}

}  // namespace spokes::Random
