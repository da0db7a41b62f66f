/*
 * Keeps one sound object alive across scene changes and plays shared clips through its effects
 * channel. Awake claims the static instance and sets both channel volumes; after that a caller can
 * go through instance, hand a clip to PlayOneShotClip or change the effects level with SetSoundFx.
 * SetSoundFx touches the channel alone, so saving the new level under PrefKeys is up to the
 * caller.
 */
#include "core/SoundManager.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace spokes {

void SoundManager::Awake() {
  if (!instance)
    instance = this;
  else
    Destroy(gameObject());
  if (bgAudioSource) bgAudioSource->volume = kMusicVolume;
  // Reads 1.0, full volume, while no level was ever saved.
  if (soundsAudioSource) soundsAudioSource->volume = PrefKeys::kSoundVolume.Get();
  DontDestroyOnLoad(gameObject());
}

void SoundManager::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("bgAudioSource", bgAudioSource);
  v.Field("soundsAudioSource", soundsAudioSource);
  v.Field("buttonClickClip", buttonClickClip);
  v.Field("purchaseClip", purchaseClip);
  v.Field("youLose", youLose);
  v.Field("nooo", nooo);
  v.Field("levelCompleteClip", levelCompleteClip);
  v.Field("shoutSound", shoutSound);
  v.Field("hitSound", hitSound);
  v.Field("typing", typing);
  v.Field("coinPickClip", coinPickClip);
  v.Field("checkPointPic", checkPointPic);
  v.Field("screamClip", screamClip);
}

// A missing channel or clip is logged and the call dropped, so a reference left unset costs one
// sound and nothing else.
void SoundManager::PlayOneShotClip(const std::shared_ptr<AudioClip>& clip) {
  if (!soundsAudioSource) {
    Log::Error("SoundManager on '{}': no effects channel is set", gameObject()->name);
    return;
  }
  if (!clip) {
    Log::Error("SoundManager on '{}': asked to play a clip that is not set", gameObject()->name);
    return;
  }
  soundsAudioSource->PlayOneShot(clip);
}

void SoundManager::SetSoundFx(float volume) {
  if (soundsAudioSource) soundsAudioSource->volume = volume;
}

void SoundManager::SetMusicFx(float volume) {
  (void)volume;
  if (bgAudioSource) bgAudioSource->volume = kMusicVolume;
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::SoundManager, [](spokes::TypeBuilder<spokes::SoundManager>& t) {
  t.Method("SetSoundFx", &spokes::SoundManager::SetSoundFx);
  t.Method("SetMusicFx", &spokes::SoundManager::SetMusicFx);
});
