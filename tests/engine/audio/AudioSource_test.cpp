/*
 * Plays constant tones through AudioSource and checks the outcome in the AudioSystem's mixer and
 * its log of played clips. Because a tone has the same level throughout, one mixed sample reveals
 * the product of all volumes applied to it. Time moves by running engine frames of 1/60 s, with no
 * sound device needed. The listener's master volume is shared by all tests, so the fixture
 * restores it.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"

namespace spokes {
namespace {

// A steady tone of `seconds` at level 0.5, so a mixed sample shows the volume it was played at.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
  SoundData data;
  data.sampleRate = 48000;
  // The product is cut to whole samples: 0.5 s gives 24000.
  data.samples.assign(static_cast<std::size_t>(seconds * 48000), 0.5f);
  return std::make_shared<AudioClip>(name, std::move(data));
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // The audio system is added before the source is created, so the source has a mixer to play into
  // from the start.
  AudioSourceTest() {
    audio = engine.AddSystem(std::make_unique<AudioSystem>());
    engine.CreateScene("Main");
    channel = GameObject::Create("Effects")->AddComponent<AudioSource>();
  }
  // The master volume is static and would otherwise carry over into the next test.
  ~AudioSourceTest() override { AudioListener::SetVolume(1); }

  // Mixes a single frame into room for two channels and returns the first. Each call also moves
  // the playing voices on by one frame.
  float MixedLevel() {
    float frame[2];
    audio->mixer().Mix(frame, 1);
    return frame[0];
  }

  Engine engine;
  AudioSystem* audio;
  AudioSource* channel;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndAreLoggedWithTheirVolumes) {
  channel->volume = 0.8f;
  engine.RunFrames(6);  // 0.1 s of game time
  channel->PlayOneShot(Tone("coin", 1), 0.5f);
  channel->PlayOneShot(Tone("coin", 1));
  EXPECT_EQ(audio->mixer().voiceCount(), 2);
  // The first shot gives 0.5 × 0.8 × 0.5 = 0.2 and the second 0.5 × 0.8 = 0.4, so 0.6 in all.
  EXPECT_FLOAT_EQ(MixedLevel(), 0.5f * 0.8f * 0.5f + 0.5f * 0.8f);

  auto played = audio->PlayedClips();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[0].clip, "coin");
  EXPECT_EQ(played[0].source, "Effects");
  EXPECT_TRUE(played[0].oneShot);
  // The log holds source volume times shot volume, 0.8 × 0.5, without the tone's own level.
  EXPECT_FLOAT_EQ(played[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(played[1].volume, 0.8f);
  EXPECT_NEAR(played[0].time, 0.1f, 1e-4);
}

TEST_F(AudioSourceTest, PlayRestartsTheSourcesClipWithoutCuttingItsOneShots) {
  channel->clip = Tone("music", 10);
  channel->Play();
  channel->PlayOneShot(Tone("click", 10));
  channel->Play();
  EXPECT_EQ(audio->mixer().voiceCount(), 2) << "the first music voice is replaced";
  // The log keeps the replaced music entry too; index 2 is the second Play.
  ASSERT_EQ(audio->PlayedClips().size(), 3u);
  EXPECT_FALSE(audio->PlayedClips()[2].oneShot);
  // Unlike a repeated Play, Stop ends the one-shots as well.
  channel->Stop();
  EXPECT_EQ(audio->mixer().voiceCount(), 0);
  EXPECT_FALSE(channel->isPlaying());
}

TEST_F(AudioSourceTest, ClipsEndOnTimeInAHeadlessRun) {
  channel->PlayOneShot(Tone("typing", 0.5f));
  engine.RunFrames(27);  // 0.45 s
  EXPECT_TRUE(channel->isPlaying());
  // That makes 33 frames, or 0.55 s, just past the end of the 0.5 s clip.
  engine.RunFrames(6);
  EXPECT_FALSE(channel->isPlaying());

  channel->clip = Tone("loop", 0.5f);
  channel->loop = true;
  channel->Play();
  engine.RunFrames(60);
  EXPECT_TRUE(channel->isPlaying()) << "a looping clip goes on";
}

TEST_F(AudioSourceTest, VolumeChangesReachSoundsAlreadyPlaying) {
  channel->PlayOneShot(Tone("scream", 5), 0.5f);
  channel->volume = 0.5f;
  // A frame has to run for the source's new volume to reach the voice.
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(MixedLevel(), 0.5f * 0.5f * 0.5f);
}

TEST_F(AudioSourceTest, PitchChangesReachTheClipAlreadyPlaying) {
  channel->clip = Tone("hum", 1);  // one second
  channel->loop = false;
  channel->Play();
  channel->pitch = 2;
  engine.RunFrames(1);
  engine.RunFrames(27);  // about 0.47 s of real time: the clip would be half-way at pitch 1
  EXPECT_TRUE(channel->isPlaying());
  // After 28 frames about 0.93 s of the clip has played, after 31 more than a second, even if the
  // first frame still ran at normal speed.
  engine.RunFrames(3);
  EXPECT_FALSE(channel->isPlaying()) << "at twice the speed the second-long clip ends in half";
}

TEST_F(AudioSourceTest, MasterVolumeScalesEverything) {
  channel->PlayOneShot(Tone("hit", 5));
  // Takes effect without running a frame, unlike a source's own volume above.
  AudioListener::SetVolume(0.25f);
  EXPECT_FLOAT_EQ(MixedLevel(), 0.5f * 0.25f);
  AudioListener::SetVolume(7);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
}

TEST_F(AudioSourceTest, MasterVolumeSetBeforeTheSystemExistsStillApplies) {
  AudioListener::SetVolume(0.5f);
  // A second engine alongside the fixture's, so its audio system starts after the volume was set.
  Engine other;
  AudioSystem* otherAudio = other.AddSystem(std::make_unique<AudioSystem>());
  EXPECT_FLOAT_EQ(otherAudio->mixer().masterVolume(), 0.5f);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSounds) {
  channel->clip = Tone("music", 10);
  channel->Play();
  channel->PlayOneShot(Tone("click", 10));
  channel->gameObject()->SetActive(false);
  EXPECT_EQ(audio->mixer().voiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenTheObjectActivates) {
  GameObject* music = GameObject::Create("Music");
  // Inactive before the source is added, so the clip and loop flag can be set before activation
  // starts playback.
  music->SetActive(false);
  auto* source = music->AddComponent<AudioSource>();
  source->clip = Tone("theme", 10);
  source->loop = true;
  EXPECT_TRUE(audio->PlayedClips().empty());
  music->SetActive(true);
  ASSERT_EQ(audio->PlayedClips().size(), 1u);
  EXPECT_EQ(audio->PlayedClips()[0].clip, "theme");
  EXPECT_FALSE(audio->PlayedClips()[0].oneShot);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, MisuseIsLoggedAndPlaysNothing) {
  LogCapture log(LogLevel::Warn);
  channel->PlayOneShot(nullptr);
  EXPECT_TRUE(log.Contains("PlayOneShot without a clip on 'Effects'"));
  // From here on the source has real clips but is disabled, so nothing may reach the log of played
  // clips.
  channel->SetEnabled(false);
  channel->PlayOneShot(Tone("coin", 1));
  channel->Play();
  EXPECT_TRUE(log.Contains("disabled AudioSource of 'Effects'"));
  EXPECT_TRUE(audio->PlayedClips().empty());
}

}  // namespace
}  // namespace spokes
