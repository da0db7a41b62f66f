#pragma once
// A tiny additive synthesiser for the game's sound effects: notes of a few wave shapes with
// pitch glides, vibrato, an envelope and an optional low-pass, summed into one mono buffer.
// Noise comes from a seeded generator, so every run writes the same samples.
#include <cstdint>

#include "engine/audio/SoundData.h"

namespace spokes::clipgen {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Note {
  Wave wave = Wave::Sine;
  float start = 0;      // seconds from the clip's start
  float length = 0.1f;  // seconds
  float fromHz = 440;   // pitch at the note's start ...
  float toHz = 440;     // ... gliding exponentially to this at its end
  float gain = 1;
  float attack = 0.005f;  // linear fade-in, seconds
  float release = 0.02f;  // linear fade-out at the end, seconds
  float decay = 0;        // exponential decay rate per second (0 = hold)
  float vibratoHz = 0;
  float vibratoDepth = 0;  // fraction of the pitch
  float lowpassHz = 0;     // one-pole low-pass cut-off (0 = none)
  std::uint32_t seed = 1;  // noise generator seed
};

class Synth {
 public:
  explicit Synth(int sampleRate = 44100);
  void Add(const Note& note);  // mixes the note in, growing the buffer as needed
  void Normalize(float peak);  // scales so that the loudest sample is `peak`
  // Makes the buffer loop without a click: its last `seconds` are faded into its start and cut
  // off, so the end runs on into the first sample as it ran on in the buffer.
  void MakeLoop(float seconds);
  const SoundData& sound() const { return sound_; }

 private:
  SoundData sound_;
};

}  // namespace spokes::clipgen
