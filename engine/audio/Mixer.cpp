/*
 * Sums playing voices into blocks of float samples, resampling each to the output rate. A voice
 * pairs a shared sound with a fractional position in source frames, which moves by step × pitch
 * per output frame. Mix writes samples and moves positions, Advance only moves them, and both then
 * drop finished voices. One mutex guards the voices and master volume, so control calls take
 * effect between blocks.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace spokes {
namespace {
float Clamp01(float v) {
  // Infinity counts as silence too, not as full volume.
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}
}  // namespace

// Play divides by the rate, so it is at least 1. Output is mono or stereo, and a larger request
// becomes 2.
Mixer::Mixer(int sampleRate, int channels)
    : sampleRate_(std::max(1, sampleRate)), channels_(std::clamp(channels, 1, 2)) {}

VoiceId Mixer::Play(std::shared_ptr<const SoundData> sound, float volume, bool loop) {
  // An empty sound would make the fmod for loops divide by zero, so it never becomes a voice.
  if (!sound || sound->frameCount() == 0 || sound->sampleRate <= 0) return 0;
  // Source frames per output frame: a 24000 Hz clip on a 48000 Hz device gives 0.5.
  double step = static_cast<double>(sound->sampleRate) / sampleRate_;
  std::lock_guard lock(mutex_);
  VoiceId id = nextId_++;
  voices_.push_back(Voice{id, std::move(sound), Clamp01(volume), loop, 0.0, step, 1.0});
  return id;
}

// Call with mutex_ held, and drop the pointer before unlocking, since adding or erasing voices can
// move them.
Mixer::Voice* Mixer::Find(VoiceId id) {
  for (Voice& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

void Mixer::Stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::SetVolume(VoiceId id, float volume) {
  std::lock_guard lock(mutex_);
  // A voice that has ended meanwhile is not found, and the call does nothing.
  if (Voice* v = Find(id)) v->volume = Clamp01(volume);
}

void Mixer::SetPitch(VoiceId id, float pitch) {
  const float p = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.f;
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->pitch = p;
}

void Mixer::SetLoop(VoiceId id, bool loop) {
  std::lock_guard lock(mutex_);
  if (Voice* v = Find(id)) v->loop = loop;
}

bool Mixer::IsPlaying(VoiceId id) const {
  std::lock_guard lock(mutex_);
  // Being in the list is what counts as playing, because Mix and Advance erase finished voices.
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
}

void Mixer::StopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

void Mixer::SetMasterVolume(float volume) {
  std::lock_guard lock(mutex_);
  master_ = Clamp01(volume);
}

float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

int Mixer::voiceCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

void Mixer::Skip(Voice& v, int frames) {
  v.position += v.step * v.pitch * frames;
  // Wrapping keeps a silent loop in step, so it resumes mid-clip when its volume rises. Other
  // voices may run past the end, where Finished catches them.
  if (v.loop) v.position = std::fmod(v.position, static_cast<double>(v.sound->frameCount()));
}

bool Mixer::Finished(const Voice& v) {
  return !v.loop && v.position >= static_cast<double>(v.sound->frameCount());
}

// Linear interpolation between neighbouring frames resamples any clip rate to the device rate;
// the clips are short effects and speech, where this is inaudible.
void Mixer::MixVoice(Voice& v, float* out, int frames, float gain) const {
  const SoundData& s = *v.sound;
  const std::size_t count = s.frameCount();
  const double length = static_cast<double>(count);
  const float* src = s.samples.data();
  const double step = v.step * v.pitch;
  for (int f = 0; f < frames; ++f) {
    // Checked before each read, so the index stays inside the clip. A voice without loop leaves
    // here with its position at or past the end, and Mix then erases it.
    if (v.position >= length) {
      if (!v.loop) return;
      v.position = std::fmod(v.position, length);
    }
    std::size_t i = static_cast<std::size_t>(v.position);
    // Position 2.25 blends frames 2 and 3 as 0.75 and 0.25.
    float t = static_cast<float>(v.position - static_cast<double>(i));
    // The last frame has no successor: a loop blends into frame 0, anything else holds the last
    // frame.
    std::size_t j = i + 1 < count ? i + 1 : (v.loop ? 0 : i);
    float left, right;
    if (s.channels == 1) {
      left = right = src[i] + (src[j] - src[i]) * t;
    } else {
      left = src[2 * i] + (src[2 * j] - src[2 * i]) * t;
      right = src[2 * i + 1] + (src[2 * j + 1] - src[2 * i + 1]) * t;
    }
    if (channels_ == 1) {
      // Averaging both sides keeps a mono clip at its own level.
      out[f] += gain * 0.5f * (left + right);
    } else {
      out[2 * f] += gain * left;
      out[2 * f + 1] += gain * right;
    }
    v.position += step;
  }
}

void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  // Voices add to the buffer, so it must start at zero; it needs room for frames × channels_
  // floats.
  std::fill(out, out + static_cast<std::size_t>(frames) * channels_, 0.f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const float gain = v.volume * master_;
    // Faded-out loops (a bicycle's sounds at rest) only keep their place.
    if (gain > 0)
      MixVoice(v, out, frames, gain);
    else
      Skip(v, frames);
  }
  std::erase_if(voices_, Finished);
  // Limited after summing, not per voice: 0.8 and 0.7 add up to 1.5 and become 1, while opposite
  // signs can still cancel.
  for (int i = 0; i < frames * channels_; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void Mixer::Advance(int frames) {
  if (frames <= 0) return;
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) Skip(v, frames);
  std::erase_if(voices_, Finished);
}

}  // namespace spokes
