#pragma once
// Small calls the gameplay session makes on scene references that may be unset: an unset panel
// or clip is scene configuration left out, and the ride goes on without it.
#include <memory>

#include "core/SoundManager.h"
#include "engine/core/GameObject.h"

namespace spokes::SessionCalls {

inline void SetActive(const Ref<GameObject>& go, bool value) {
  if (go) go->SetActive(value);
}

// Plays a clip on the sound manager's effects channel, when there is a sound manager.
inline void Play(const std::shared_ptr<AudioClip>& clip) {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(clip);
}

}  // namespace spokes::SessionCalls
