#pragma once
// Decoded sound: interleaved float samples in -1..1, as the mixer consumes them.
#include <cstddef>
#include <vector>

namespace spokes {

struct SoundData {
  int sampleRate = 44100;      // frames per second
  int channels = 1;            // 1 = mono, 2 = stereo (left, right interleaved)
  std::vector<float> samples;  // frames × channels values

  std::size_t frameCount() const { return channels > 0 ? samples.size() / channels : 0; }
  float lengthSeconds() const {
    return sampleRate > 0 ? static_cast<float>(frameCount()) / static_cast<float>(sampleRate) : 0.f;
  }
};

}  // namespace spokes
