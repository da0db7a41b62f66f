#pragma once
// The device of headless runs: no sound, a log of every clip started.
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace spokes {

class HeadlessAudioDevice : public AudioDevice {
 public:
  explicit HeadlessAudioDevice(AudioFormat format = {}) : format_(format) {}
  AudioFormat format() const override { return format_; }
  void Start(Mixer& /*mixer*/) override {}
  void Stop() override {}
  bool pullsAudio() const override { return false; }
  void NotePlayed(const PlayedClip& clip) override { played_.push_back(clip); }
  std::span<const PlayedClip> played() const override { return played_; }
  void ClearPlayed() { played_.clear(); }

 private:
  AudioFormat format_;
  std::vector<PlayedClip> played_;
};

}  // namespace spokes
