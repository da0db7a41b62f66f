#pragma once
// Where mixed sound goes. The SDL device plays it; the headless device plays nothing and keeps a
// log of what the game started, so tests can check which clips were played, when and how loud.
#include <span>
#include <string>

#include "engine/audio/Mixer.h"

namespace spokes {

struct AudioFormat {
  int sampleRate = 48000;
  int channels = 2;
};

// One started sound, as the headless device logs it.
struct PlayedClip {
  std::string clip;    // the clip's asset name
  std::string source;  // name of the object whose AudioSource played it
  float volume = 1;    // starting volume: source volume × one-shot scale
  float time = 0;      // game time when it started
  int frame = 0;       // frame count when it started
  bool oneShot = false;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual AudioFormat format() const = 0;  // the format the mixer must produce
  virtual void Start(Mixer& mixer) = 0;    // begins pulling sound from the mixer
  virtual void Stop() = 0;                 // no pulls after this returns
  // False when nothing consumes the mix; the audio system then moves voices along with the clock
  // so that clips still end on time.
  virtual bool pullsAudio() const = 0;
  virtual void NotePlayed(const PlayedClip& /*clip*/) {}
  virtual std::span<const PlayedClip> played() const { return {}; }
};

}  // namespace spokes
