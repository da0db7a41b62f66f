/*
 * Keeps the master volume in an atomic that exists without an audio system, and passes changes on
 * to the current mixer if there is one.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {
namespace {
std::atomic<float> masterVolume{1.f};
}

void AudioListener::SetVolume(float volume) {
  // std::clamp would let NaN through, so non-finite input becomes silence.
  const float v = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : 0.f;
  masterVolume = v;
  if (AudioSystem* audio = AudioSystem::Current()) audio->mixer().SetMasterVolume(v);
}

float AudioListener::volume() {
  return masterVolume;
}

SPOKES_REGISTER_COMPONENT(AudioListener);

}  // namespace spokes
