#include "riding/audio/RidingButtonSound.h"

#include "core/SoundManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace spokes {

void RidingButtonSound::OnPointerDown(const PointerEventData&) {
  SoundManager* sound = SoundManager::instance.get();
  if (!sound) {
    // A scene opened on its own, without the first scene's sound manager: ride silently.
    static bool warned = false;
    if (!warned)
      Log::Warn("RidingButtonSound on '{}': there is no SoundManager", gameObject()->name);
    warned = true;
    return;
  }
  if (sound->buttonClickClip) sound->PlayOneShotClip(sound->buttonClickClip);
}

SPOKES_REGISTER_COMPONENT(RidingButtonSound);

}  // namespace spokes
