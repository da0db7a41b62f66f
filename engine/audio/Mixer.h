#pragma once
// The software mixer: any number of voices (a sound, a volume, looping or not) summed in float,
// scaled by the master volume and clamped to -1..1. The game thread starts, stops and adjusts
// voices; the audio thread calls Mix. Both sides hold one short lock: the mix of a device buffer
// takes microseconds, far less than the buffer's own duration.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/SoundData.h"

namespace spokes {

using VoiceId = std::uint64_t;  // 0 is never a voice

class Mixer {
 public:
  Mixer(int sampleRate, int channels);  // the output format (channels 1 or 2)

  // Starts a voice from the sound's first frame. The mixer shares the sound, so the caller may
  // drop its own reference while the voice plays. Returns 0 for an empty or missing sound.
  VoiceId Play(std::shared_ptr<const SoundData> sound, float volume, bool loop);
  void Stop(VoiceId id);                     // no effect on a finished voice
  void SetVolume(VoiceId id, float volume);  // volume is clamped to 0..1
  // Playback speed: 2 plays an octave up and twice as fast; clamped to kMinPitch..kMaxPitch.
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);
  bool IsPlaying(VoiceId id) const;  // false once a non-looping voice has run out
  void StopAll();
  void SetMasterVolume(float volume);  // clamped to 0..1
  float masterVolume() const;
  int voiceCount() const;

  // Audio thread: writes `frames` interleaved output frames and moves every voice along.
  void Mix(float* out, int frames);
  // Moves every voice along as if `frames` had been mixed, without producing sound (no device).
  void Advance(int frames);

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }

  static constexpr float kMinPitch = 0.1f;
  static constexpr float kMaxPitch = 4.f;

 private:
  struct Voice {
    VoiceId id;
    std::shared_ptr<const SoundData> sound;
    float volume;
    bool loop;
    double position;  // in the sound's frames; fractional because of resampling
    double step;      // sound frames per output frame at pitch 1
    double pitch;
  };

  void MixVoice(Voice& v, float* out, int frames, float gain) const;
  static void Skip(Voice& v, int frames);  // moves the voice along without sound
  static bool Finished(const Voice& v);
  Voice* Find(VoiceId id);

  const int sampleRate_;
  const int channels_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
  float master_ = 1.f;
};

}  // namespace spokes
