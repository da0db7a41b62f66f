/*
 * Drives Mixer directly with tiny sounds whose mixed output can be worked out by hand. Play adds a
 * voice and returns its id, which the setters and Stop then use; Mix and Advance both move voices
 * along, and those that run out drop off. Most sounds share the mixer's rate of 100, so one output
 * frame equals one sound frame unless a test changes rate or pitch. The last test calls the mixer
 * from two threads at once.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace spokes {
namespace {

// Samples of a multi-channel sound are interleaved, left then right for stereo.
std::shared_ptr<const SoundData> Sound(std::vector<float> samples, int channels = 1,
                                       int rate = 100) {
  auto s = std::make_shared<SoundData>();
  s->sampleRate = rate;
  s->channels = channels;
  s->samples = std::move(samples);
  return s;
}

std::vector<float> MixFrames(Mixer& m, int frames) {
  // Prefilled with 99, far outside the output range, so a slot that Mix fails to write stands out.
  std::vector<float> out(static_cast<std::size_t>(frames) * m.channels(), 99.f);
  m.Mix(out.data(), frames);
  return out;
}

TEST(Mixer, OverlappingVoicesAddUpAndEndOnTheirOwn) {
  Mixer m(100, 1);
  VoiceId a = m.Play(Sound({0.1f, 0.1f, 0.1f, 0.1f}), 1.f, false);
  VoiceId b = m.Play(Sound({0.2f, 0.2f}), 0.5f, false);
  auto out = MixFrames(m, 6);
  EXPECT_FLOAT_EQ(out[0], 0.2f);  // 0.1 + 0.5 × 0.2
  EXPECT_FLOAT_EQ(out[1], 0.2f);
  EXPECT_FLOAT_EQ(out[2], 0.1f);  // b has ended
  EXPECT_FLOAT_EQ(out[3], 0.1f);
  EXPECT_FLOAT_EQ(out[4], 0.f);  // silence after both, not stale buffer contents
  EXPECT_FALSE(m.IsPlaying(a));
  EXPECT_FALSE(m.IsPlaying(b));
  EXPECT_EQ(m.voiceCount(), 0);
}

TEST(Mixer, ClampsTheSumAndAppliesTheMasterVolume) {
  Mixer m(100, 1);
  m.Play(Sound({0.8f, -0.8f}), 1.f, false);
  m.Play(Sound({0.8f, -0.8f}), 1.f, false);
  auto loud = MixFrames(m, 2);
  EXPECT_FLOAT_EQ(loud[0], 1.f);
  EXPECT_FLOAT_EQ(loud[1], -1.f);

  // Both earlier voices ended with the two frames just mixed, so the new one is heard alone: 0.8 ×
  // 0.25 = 0.2.
  m.SetMasterVolume(0.25f);
  m.Play(Sound({0.8f}), 1.f, false);
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.2f);
}

TEST(Mixer, VolumesAreClampedToZeroOne) {
  struct Case {
    float given, applied;
  };
  for (Case c : {Case{2.f, 1.f}, Case{-1.f, 0.f}, Case{0.5f, 0.5f}}) {
    SCOPED_TRACE(c.given);
    // A new mixer for each case, because the master volume would carry over. It is set after
    // mixing, so the first check sees the voice volume alone.
    Mixer m(100, 1);
    VoiceId id = m.Play(Sound({0.5f, 0.5f}), 1.f, false);
    m.SetVolume(id, c.given);
    EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.5f * c.applied);
    m.SetMasterVolume(c.given);
    EXPECT_FLOAT_EQ(m.masterVolume(), c.applied);
  }
}

TEST(Mixer, ASilencedVoiceKeepsItsPlaceAndEndsOnTime) {
  Mixer m(100, 1);
  VoiceId looped = m.Play(Sound({0.1f, 0.2f, 0.3f}), 0.f, true);
  VoiceId once = m.Play(Sound({0.4f, 0.4f, 0.4f, 0.4f}), 0.f, false);
  m.SetPitch(looped, 2.f);
  EXPECT_FLOAT_EQ(MixFrames(m, 2)[1], 0.f);
  m.SetVolume(looped, 1.f);
  // Two frames at twice the speed moved it four frames on: 0.2 (frame 1 of the second pass).
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.2f);
  // Together with the three frames before, this is five, one more than the four-sample sound has.
  MixFrames(m, 2);
  EXPECT_FALSE(m.IsPlaying(once)) << "silent, it still ends when its sound runs out";
  EXPECT_TRUE(m.IsPlaying(looped));
}

TEST(Mixer, LoopingVoiceWrapsUntilStopped) {
  Mixer m(100, 1);
  VoiceId id = m.Play(Sound({0.1f, 0.2f, 0.3f}), 1.f, true);
  auto out = MixFrames(m, 7);
  const float expected[] = {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_TRUE(m.IsPlaying(id));
  // Seven frames left the voice at position 7 mod 3 = 1, so two samples remain and the third frame
  // runs past the end.
  m.SetLoop(id, false);
  MixFrames(m, 3);
  EXPECT_FALSE(m.IsPlaying(id));
}

TEST(Mixer, ResamplesSlowerClipsByInterpolating) {
  Mixer m(200, 1);  // twice the clip's rate
  m.Play(Sound({0.f, 1.f, 0.f}, 1, 100), 1.f, false);
  auto out = MixFrames(m, 7);
  // Each output frame advances half a sound frame, so every second value is the mean of two
  // neighbours; the last sample falls on index 4 and silence follows.
  const float expected[] = {0.f, 0.5f, 1.f, 0.5f, 0.f, 0.f, 0.f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

TEST(Mixer, PitchChangesThePlaybackSpeedOfAVoice) {
  Mixer m(100, 1);
  VoiceId id = m.Play(Sound({0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}), 1.f, false);
  m.SetPitch(id, 2.f);
  auto fast = MixFrames(m, 2);
  EXPECT_FLOAT_EQ(fast[0], 0.f);
  EXPECT_FLOAT_EQ(fast[1], 0.2f) << "every other frame at twice the speed";
  // Two frames at double speed left the voice at position 4; half speed then reads positions 4 and
  // 4.5. A pitch change keeps the place reached.
  m.SetPitch(id, 0.5f);
  auto slow = MixFrames(m, 2);
  EXPECT_FLOAT_EQ(slow[0], 0.4f);
  EXPECT_FLOAT_EQ(slow[1], 0.45f) << "half speed interpolates between frames";

  struct Case {
    float given, applied;
  };
  for (Case c : {Case{100.f, Mixer::kMaxPitch}, Case{0.f, Mixer::kMinPitch},
                 Case{-3.f, Mixer::kMinPitch}, Case{std::nanf(""), 1.f}}) {
    SCOPED_TRACE(c.given);
    Mixer one(100, 1);
    VoiceId v = one.Play(Sound(std::vector<float>(100, 0.1f)), 1.f, false);
    one.SetPitch(v, c.given);
    one.Advance(10);
    // The voice has moved 10 × pitch frames into its 100: it ends after 100 / pitch frames.
    const int left = static_cast<int>(std::ceil((100 - 10 * c.applied) / c.applied)) - 1;
    // For NaN, which is played at pitch 1, `left` is ceil(90) - 1 = 89: the voice is at frame 99
    // and still playing, and two more frames take it past 100.
    one.Advance(left);
    EXPECT_TRUE(one.IsPlaying(v));
    one.Advance(2);
    EXPECT_FALSE(one.IsPlaying(v));
  }
}

TEST(Mixer, MapsMonoAndStereoClipsToTheOutputChannels) {
  Mixer stereo(100, 2);
  stereo.Play(Sound({0.4f}), 1.f, false);
  stereo.Play(Sound({0.1f, -0.1f}, 2), 1.f, false);
  auto s = MixFrames(stereo, 1);
  // The mono sample goes to both sides at full level: 0.4 + 0.1 on the left, 0.4 - 0.1 on the
  // right.
  EXPECT_FLOAT_EQ(s[0], 0.5f);
  EXPECT_FLOAT_EQ(s[1], 0.3f);

  Mixer mono(100, 1);
  mono.Play(Sound({0.6f, 0.2f}, 2), 1.f, false);
  EXPECT_FLOAT_EQ(MixFrames(mono, 1)[0], 0.4f);  // average of left and right
}

TEST(Mixer, StopEndsOneVoiceOnly) {
  Mixer m(100, 1);
  VoiceId a = m.Play(Sound({0.1f, 0.1f}), 1.f, true);
  VoiceId b = m.Play(Sound({0.2f, 0.2f}), 1.f, true);
  m.Stop(a);
  EXPECT_FALSE(m.IsPlaying(a));
  EXPECT_TRUE(m.IsPlaying(b));
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.2f);
  m.StopAll();
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.f);
}

TEST(Mixer, AdvanceEndsVoicesOnTimeWithoutADevice) {
  Mixer m(200, 2);
  VoiceId once = m.Play(Sound(std::vector<float>(50, 0.1f), 1, 100), 1.f, false);  // 0.5 s
  VoiceId looped = m.Play(Sound(std::vector<float>(50, 0.1f), 1, 100), 1.f, true);
  // Fifty frames at rate 100 last 100 frames at the mixer's 200, so one frame remains. Advance
  // counts frames, not samples, despite the two channels.
  m.Advance(99);
  EXPECT_TRUE(m.IsPlaying(once));
  m.Advance(1);
  EXPECT_FALSE(m.IsPlaying(once));
  m.Advance(1000);
  EXPECT_TRUE(m.IsPlaying(looped));
}

TEST(Mixer, RefusesMissingAndEmptySounds) {
  Mixer m(100, 1);
  // Zero is the id for no voice, so callers can tell a refusal from a playing sound.
  EXPECT_EQ(m.Play(nullptr, 1.f, false), 0u);
  EXPECT_EQ(m.Play(Sound({}), 1.f, false), 0u);
  EXPECT_EQ(m.voiceCount(), 0);
}

// The game drops its clip while the audio thread is still mixing it; the voice must keep the
// samples alive. Under the address sanitizer a borrowed pointer would fail here.
TEST(Mixer, KeepsSoundsAliveWhileAnotherThreadMixes) {
  Mixer m(100, 2);
  // Atomic because this thread sets it while the audio thread reads it.
  std::atomic<bool> done = false;
  std::thread audio([&] {
    std::vector<float> buffer(64 * 2);
    while (!done) {
      m.Mix(buffer.data(), 64);
      std::this_thread::sleep_for(std::chrono::microseconds(50));  // a device asks now and then
    }
  });
  for (int i = 0; i < 500; ++i) {
    // The sound is a temporary, so once Play returns the voice is its last owner. Even rounds loop
    // and are stopped at once; odd ones run out on their own.
    VoiceId id = m.Play(Sound(std::vector<float>(300, 0.01f)), 1.f, i % 2 == 0);
    if (i % 2 == 0) m.Stop(id);
    // In even rounds the id has just been stopped, so this also covers changing a voice that is
    // gone.
    m.SetVolume(id, 0.5f);
  }
  done = true;
  // Joining comes before the final count and before the mixer, the flag and the thread object go
  // out of scope.
  audio.join();
  m.StopAll();
  EXPECT_EQ(m.voiceCount(), 0);
}

}  // namespace
}  // namespace spokes
