#pragma once
// The ears of the scene (on the camera) and the master volume that scales every sound.
#include "engine/core/Component.h"

namespace spokes {

class AudioListener : public Behaviour {
  SPOKES_COMPONENT(AudioListener)
 public:
  static void SetVolume(float volume);  // 0..1 (clamped), takes effect at once
  static float volume();
};

}  // namespace spokes
