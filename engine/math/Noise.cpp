#include "engine/math/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace spokes {
namespace {
constexpr int kPeriod = 256;

// A fixed shuffle of 0..255, doubled so that lookups of a lattice index plus one need no wrap.
constexpr std::array<uint8_t, 2 * kPeriod> MakePermutation() {
  std::array<uint8_t, 2 * kPeriod> p{};
  for (int i = 0; i < kPeriod; ++i) p[i] = static_cast<uint8_t>(i);
  uint32_t lcg = 0x2545F491u;
  for (int i = kPeriod - 1; i > 0; --i) {
    lcg = lcg * 1664525u + 1013904223u;
    const int j = static_cast<int>((lcg >> 8) % static_cast<uint32_t>(i + 1));
    const uint8_t t = p[i];
    p[i] = p[j];
    p[j] = t;
  }
  for (int i = 0; i < kPeriod; ++i) p[kPeriod + i] = p[i];
  return p;
}
constexpr std::array<uint8_t, 2 * kPeriod> kPermutation = MakePermutation();

float Fade(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}  // flat first and second slopes

// Dot of one of eight lattice gradients (axes and diagonals) with the offset (x, y).
float Gradient(int hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

float Mix(float a, float b, float t) {
  return a + (b - a) * t;
}

// Splits a coordinate into its lattice cell (0..255) and the offset inside it (0..1).
void Cell(float v, int& cell, float& offset) {
  const float wrapped = v - std::floor(v / kPeriod) * kPeriod;  // keeps the int cast in range
  const float whole = std::floor(wrapped);
  cell = static_cast<int>(whole) & (kPeriod - 1);
  offset = wrapped - whole;
}
}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  int xi, yi;
  float xf, yf;
  Cell(x, xi, xf);
  Cell(y, yi, yf);
  const auto& p = kPermutation;
  const int aa = p[p[xi] + yi], ab = p[p[xi] + yi + 1];
  const int ba = p[p[xi + 1] + yi], bb = p[p[xi + 1] + yi + 1];
  const float u = Fade(xf), v = Fade(yf);
  const float n = Mix(Mix(Gradient(aa, xf, yf), Gradient(ba, xf - 1, yf), u),
                      Mix(Gradient(ab, xf, yf - 1), Gradient(bb, xf - 1, yf - 1), u), v);
  // n stays within about -1..1 with these gradients; map it onto 0..1.
  const float mapped = 0.5f + 0.5f * n;
  return mapped < 0.0f ? 0.0f : (mapped > 1.0f ? 1.0f : mapped);
}

}  // namespace spokes
