#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/log/Log.h"

namespace spokes {

SdlAudioDevice::SdlAudioDevice(AudioFormat wanted) : format_(wanted) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warn("audio: no sound driver ({}); the game runs silent", SDL_GetError());
    return;
  }
  ownsSubsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = wanted.sampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = static_cast<Uint8>(std::clamp(wanted.channels, 1, 2));
  want.samples = 1024;  // about 21 ms at 48 kHz: short enough for one-shots to feel immediate
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The mixer produces whatever rate the device prefers; SDL converts the sample format and
  // channel count for us if the hardware differs.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    Log::Warn("audio: cannot open a sound device ({}); the game runs silent", SDL_GetError());
    return;
  }
  format_ = AudioFormat{have.freq, want.channels};
  Log::Info("audio: {} Hz, {} channels on driver {}", format_.sampleRate, format_.channels,
            SDL_GetCurrentAudioDriver());
}

SdlAudioDevice::~SdlAudioDevice() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Start(Mixer& mixer) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_ = &mixer;
  SDL_UnlockAudioDevice(device_);
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::Stop() {
  if (device_ == 0) return;
  SDL_PauseAudioDevice(device_, 1);
  SDL_LockAudioDevice(device_);  // waits for a callback in progress to finish
  mixer_ = nullptr;
  SDL_UnlockAudioDevice(device_);
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  const int frames = bytes / static_cast<int>(sizeof(float)) / device->format_.channels;
  if (device->mixer_ == nullptr) {
    std::fill(out, out + bytes / sizeof(float), 0.f);
    return;
  }
  device->mixer_->Mix(out, frames);
}

}  // namespace spokes
