#pragma once
// The shared button click of the menus, played on the sound manager's effects channel (nothing
// when the scene has no sound manager).
#include "core/SoundManager.h"

namespace spokes {

inline void PlayButtonClick() {
  if (SoundManager* sound = SoundManager::instance.get())
    sound->PlayOneShotClip(sound->buttonClickClip);
}

}  // namespace spokes
