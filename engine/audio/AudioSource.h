#pragma once
// A sound channel on an object: its own clip (music, a looping engine hum) played with Play, and
// any number of overlapping one-shots (effects). Changing `volume`, `pitch` or `loop` reaches the
// sounds already playing within the frame. Disabling the source or its object stops its sounds.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace spokes {

class AudioSource : public Behaviour {
  SPOKES_COMPONENT(AudioSource)
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;         // 0..1, also scales the one-shots
  float pitch = 1;          // playback speed of `clip` (2 = an octave up); one-shots keep 1
  bool loop = false;        // applies to `clip`; one-shots never loop
  bool playOnAwake = true;  // start `clip` whenever the source becomes enabled

  void Play();             // (re)starts `clip` from its beginning; one-shots go on
  void Stop();             // stops `clip` and the one-shots
  bool isPlaying() const;  // `clip` or a one-shot is still sounding
  // Plays `oneShot` once at volume × volumeScale, over whatever this source already plays.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void Fields(FieldVisitor& v) override;

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  VoiceId main_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace spokes
