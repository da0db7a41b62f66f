#pragma once
// The persistent owner of the two sound channels (music and effects) and of the game's shared
// clips. Every clip below is played on the effects channel, where one-shots overlap.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace spokes {

class SoundManager : public Behaviour {
  SPOKES_COMPONENT(SoundManager)
 public:
  static inline Ref<SoundManager> instance;

  Ref<AudioSource> bgAudioSource;      // music
  Ref<AudioSource> soundsAudioSource;  // effects
  std::shared_ptr<AudioClip> buttonClickClip, purchaseClip, youLose, nooo, levelCompleteClip,
      shoutSound, hitSound, typing, coinPickClip, checkPointPic, screamClip;

  void Awake() override;
  void Fields(FieldVisitor& v) override;

  void PlayOneShotClip(const std::shared_ptr<AudioClip>& clip);
  void SetSoundFx(float volume);
  // Keeps the music at its fixed level of 0.5 whatever it is given; no settings control uses it.
  void SetMusicFx(float volume);

  static constexpr float kMusicVolume = 0.5f;
};

}  // namespace spokes
