/*
 * Joins an output device to a mixer and starts voices for sources. The mixer is built from the
 * device's format and only then handed to it; on destruction the device stops first. If the device
 * pulls nothing, OnFrameEnd moves the voices by frame time.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Engine.h"

namespace spokes {

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<HeadlessAudioDevice>()) {
  const AudioFormat format = device_->format();
  mixer_ = std::make_unique<Mixer>(format.sampleRate, format.channels);
  // The volume may have been set before this system existed.
  mixer_->SetMasterVolume(AudioListener::volume());
  device_->Start(*mixer_);
}

AudioSystem::~AudioSystem() {
  device_->Stop();  // the audio thread lets go of the mixer before it goes away
}

AudioSystem* AudioSystem::Current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->GetSystem<AudioSystem>() : nullptr;
}

VoiceId AudioSystem::Start(const AudioSource& source, const AudioClip& clip, float volume,
                           bool loop, bool oneShot) {
  VoiceId id = mixer_->Play(clip.data(), volume, loop);
  // A sound the mixer rejects is not logged as played.
  if (id == 0) return 0;
  const TimeState& t = Engine::Current().time();
  const std::string owner = source.gameObject() ? source.gameObject()->name : std::string();
  device_->NotePlayed(PlayedClip{clip.name, owner, std::clamp(volume, 0.f, 1.f),
                                 static_cast<float>(t.time), static_cast<int>(t.frameCount),
                                 oneShot});
  return id;
}

void AudioSystem::OnFrameEnd() {
  // A pulling device already moves the voices through Mix; advancing them here too would end clips
  // early.
  if (device_->pullsAudio()) return;
  const Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  // The fraction is carried over: at 48000 Hz a 0.0167 s frame owes 801.6, so 801 are advanced and
  // 0.6 is added to the next frame.
  pendingFrames_ += static_cast<double>(engine->time().unscaledDeltaTime) * mixer_->sampleRate();
  const double whole = std::floor(pendingFrames_);
  mixer_->Advance(static_cast<int>(whole));
  pendingFrames_ -= whole;
}

}  // namespace spokes
