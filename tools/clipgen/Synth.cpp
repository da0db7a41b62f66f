/*
 * Renders notes into one mono buffer. For each sample, Add advances the pitch, shapes the wave,
 * filters it, applies the envelope and mixes the result into what is there. Sums may go beyond 1
 * until Normalize, which therefore belongs after the last Add, as does MakeLoop.
 */
#include "tools/clipgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spokes::clipgen {
namespace {

// Numerical Recipes' linear congruential generator: tiny, and the same on every platform.
struct Lcg {
  std::uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 give 0 to just under 2. The dropped low bits of such a
    // generator repeat quickly.
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f;  // -1..1
  }
};

float Shape(Wave wave, double phase, Lcg& noise) {
  double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(2 * std::numbers::pi * p));
    case Wave::Square:
      return p < 0.5 ? 1.f : -1.f;
    case Wave::Triangle:
      return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    case Wave::Saw:
      return static_cast<float>(2 * p - 1);
    case Wave::Noise:
      return noise.Next();
  }
  return 0.f;
}

}  // namespace

Synth::Synth(int sampleRate) {
  sound_.sampleRate = sampleRate;
  sound_.channels = 1;
}

void Synth::Add(const Note& n) {
  const double rate = sound_.sampleRate;
  const auto first = static_cast<std::size_t>(std::lround(n.start * rate));
  const auto count = static_cast<std::size_t>(std::lround(n.length * rate));
  if (sound_.samples.size() < first + count) sound_.samples.resize(first + count, 0.f);
  Lcg noise{n.seed};
  double phase = 0;
  float lowpassed = 0;
  const float alpha =
      n.lowpassHz > 0
          ? 1.f - std::exp(static_cast<float>(-2 * std::numbers::pi * n.lowpassHz / rate))
          : 1.f;
  for (std::size_t i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double u = n.length > 0 ? t / n.length : 0;
    // Equal times give equal pitch ratios: 160 to 45 Hz passes about 85 halfway. Both pitches must
    // be above zero.
    double hz = n.fromHz * std::pow(n.toHz / n.fromHz, u);
    if (n.vibratoHz > 0)
      hz *= 1 + n.vibratoDepth * std::sin(2 * std::numbers::pi * n.vibratoHz * t);
    // Summing the phase keeps the wave unbroken while the pitch moves.
    phase += hz / rate;
    float v = Shape(n.wave, phase, noise);
    lowpassed += alpha * (v - lowpassed);
    float env = 1.f;
    if (n.attack > 0 && t < n.attack) env *= static_cast<float>(t / n.attack);
    const double left = n.length - t;
    if (n.release > 0 && left < n.release) env *= static_cast<float>(left / n.release);
    if (n.decay > 0) env *= static_cast<float>(std::exp(-n.decay * t));
    sound_.samples[first + i] += n.gain * env * lowpassed;
  }
}

void Synth::Normalize(float peak) {
  float loudest = 0;
  for (float s : sound_.samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& s : sound_.samples) s *= scale;
}

void Synth::MakeLoop(float seconds) {
  std::vector<float>& v = sound_.samples;
  // At most half the buffer, so head and tail never overlap.
  const auto fade =
      std::min(static_cast<std::size_t>(std::lround(seconds * sound_.sampleRate)), v.size() / 2);
  if (fade == 0) return;
  const std::size_t kept = v.size() - fade;
  for (std::size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);  // 0: all tail, 1: all head
    // At i = 0 this is purely v[kept], the sample that followed the new last one. A 1.1 s buffer
    // with a 0.08 s fade becomes 1.02 s.
    v[i] = v[kept + i] * (1 - w) + v[i] * w;
  }
  v.resize(kept);
}

}  // namespace spokes::clipgen
