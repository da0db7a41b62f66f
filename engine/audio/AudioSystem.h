#pragma once
// Owns the mixer and the output device and plugs audio into the frame loop. Sources reach it
// through the current engine. With a device that pulls no sound (headless, or no sound card) the
// voices are moved along with the frame clock, so clips still end when they would have.
#include <memory>
#include <span>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/core/EngineSystem.h"

namespace spokes {

class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  // Headless when `device` is null.
  explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  static AudioSystem* Current();  // the current engine's, or nullptr

  Mixer& mixer() { return *mixer_; }
  AudioDevice& device() { return *device_; }
  // Every clip started so far, when the device keeps a log (headless); empty otherwise.
  std::span<const PlayedClip> PlayedClips() const { return device_->played(); }

  // Starts a voice for `source` and logs it with the device.
  VoiceId Start(const AudioSource& source, const AudioClip& clip, float volume, bool loop,
                bool oneShot);

  void OnFrameEnd() override;

 private:
  std::unique_ptr<AudioDevice> device_;
  std::unique_ptr<Mixer> mixer_;
  double pendingFrames_ = 0;  // output frames owed to the voices when nothing pulls them
};

}  // namespace spokes
