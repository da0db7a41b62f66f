#pragma once
// Small calls the showroom and the level grids share: panels that may be unset in the scene, the
// menu's sounds, and the progress keys they read and write.
#include <memory>

#include "core/SoundManager.h"
#include "engine/core/GameObject.h"

namespace spokes::ShowroomCalls {

inline void SetActive(const Ref<GameObject>& go, bool value) {
  if (go) go->SetActive(value);
}

// Plays one of the sound manager's clips on its effects channel, when there is a sound manager.
inline void Play(std::shared_ptr<AudioClip> SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(sound->*clip);
}

// The stored play mode ("Mode").
int StoredMode();
// Whether the player owns bicycle `i` ("Vehicle<i>" non-zero; bicycle 0 always).
bool VehicleOwned(int i);

}  // namespace spokes::ShowroomCalls
