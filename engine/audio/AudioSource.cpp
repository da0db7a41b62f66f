/*
 * Turns component calls and field values into mixer voices. Play keeps its voice in main_ and
 * PlayOneShot adds to oneShots_; Update then pushes the current fields to the live voices and
 * forgets the ended ones. An id of 0 means no voice. Without an AudioSystem, playing does nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace spokes {
namespace {

const char* ObjectName(const AudioSource& s) {
  return s.gameObject() ? s.gameObject()->name.c_str() : "?";
}

// Sources in an engine without audio (the headless ride report, physics-only tests) stay
// silent. That is how those runs are meant to be, so it is only a debug note, once.
AudioSystem* System() {
  AudioSystem* audio = AudioSystem::Current();
  static bool noted = false;
  if (!audio && !noted) {
    noted = true;
    Log::Debug("audio: the engine has no AudioSystem; sounds are not played");
  }
  return audio;
}

}  // namespace

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warn("audio: Play on the disabled AudioSource of '{}'", ObjectName(*this));
    return;
  }
  AudioSystem* audio = System();
  if (!audio) return;
  // The old voice goes first, so a restart does not overlap itself, and a source whose clip was
  // removed falls silent.
  audio->mixer().Stop(main_);
  main_ = 0;
  if (!clip) return;  // a source without a clip plays nothing, as with an empty music slot
  main_ = audio->Start(*this, *clip, volume, loop, false);
  // A voice starts at pitch 1, so the source's own pitch is set right after.
  audio->mixer().SetPitch(main_, pitch);
}

void AudioSource::Stop() {
  // Asks Current() instead of System(), so stopping without audio leaves no debug note. The ids
  // are dropped either way.
  if (AudioSystem* audio = AudioSystem::Current()) {
    audio->mixer().Stop(main_);
    for (const OneShot& s : oneShots_) audio->mixer().Stop(s.voice);
  }
  main_ = 0;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return false;
  // The mixer is asked because main_ may still name a voice that ended since the last Update.
  if (main_ != 0 && audio->mixer().IsPlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [audio](const OneShot& s) { return audio->mixer().IsPlaying(s.voice); });
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Error("audio: PlayOneShot without a clip on '{}'", ObjectName(*this));
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warn("audio: PlayOneShot of '{}' on the disabled AudioSource of '{}'", oneShot->name,
              ObjectName(*this));
    return;
  }
  AudioSystem* audio = System();
  if (!audio) return;
  // Negative and NaN scales both become 0.
  const float scale = std::max(0.f, volumeScale);
  // The scale is stored apart from the volume so that Update can combine them afresh: scale 0.5 at
  // volume 0.5 sounds at 0.25, and at 0.5 once volume is raised to 1. A clip that could not start
  // returns 0 and is not tracked.
  if (VoiceId id = audio->Start(*this, *oneShot, volume * scale, false, true))
    oneShots_.push_back({id, scale});
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  Mixer& mixer = audio->mixer();
  if (main_ != 0) {
    if (mixer.IsPlaying(main_)) {
      mixer.SetVolume(main_, volume);
      mixer.SetPitch(main_, pitch);
      mixer.SetLoop(main_, loop);
    } else {
      main_ = 0;
    }
  }
  // Ended one-shots are removed first, so the list does not grow with each effect played.
  std::erase_if(oneShots_, [&mixer](const OneShot& s) { return !mixer.IsPlaying(s.voice); });
  for (const OneShot& s : oneShots_) mixer.SetVolume(s.voice, volume * s.scale);
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("clip", clip);
  v.Field("volume", volume);
  v.Field("pitch", pitch);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
}

SPOKES_REGISTER_COMPONENT(AudioSource);

}  // namespace spokes
