#pragma once
// The sound card through SDL. Opening can fail (no device, no driver): the game then runs silent,
// which is logged once and is not an error.
#include <cstdint>

#include "engine/audio/AudioDevice.h"

namespace spokes {

class SdlAudioDevice : public AudioDevice {
 public:
  explicit SdlAudioDevice(AudioFormat wanted = {});
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool isOpen() const { return device_ != 0; }
  AudioFormat format() const override { return format_; }
  void Start(Mixer& mixer) override;
  void Stop() override;
  bool pullsAudio() const override { return isOpen(); }

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  AudioFormat format_;
  std::uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 = no device
  bool ownsSubsystem_ = false;
  Mixer* mixer_ = nullptr;  // read only on the audio thread while the device runs
};

}  // namespace spokes
