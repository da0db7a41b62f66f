/*
 * Exercises the SDL audio device in both outcomes of opening it: with a driver that opens and with
 * a driver name that does not. DriverScope chooses the driver through the environment, so it has
 * to be built before the device. In the first test the device pulls the mixer by itself, while in
 * the second the clip has to end through engine frames alone.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace spokes {
namespace {

// Runs with one SDL audio driver forced, restoring the environment afterwards.
class DriverScope {
 public:
  explicit DriverScope(const char* driver) {
    // The old value is copied into a string, because the setenv below may invalidate the pointer
    // getenv returned.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, hadOld_ = true;
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~DriverScope() {
    hadOld_ ? setenv("SDL_AUDIODRIVER", old_.c_str(), 1) : unsetenv("SDL_AUDIODRIVER");
  }

 private:
  std::string old_;
  bool hadOld_ = false;
};

std::shared_ptr<const SoundData> Blip(int frames) {
  auto s = std::make_shared<SoundData>();
  s->sampleRate = 48000;
  s->samples.assign(static_cast<std::size_t>(frames), 0.1f);
  return s;
}

TEST(SdlAudioDevice, TheDummyDriverOpensAndPullsTheMixer) {
  DriverScope scope("dummy");
  SdlAudioDevice device;
  ASSERT_TRUE(device.isOpen());
  EXPECT_TRUE(device.pullsAudio());
  EXPECT_GT(device.format().sampleRate, 0);
  Mixer mixer(device.format().sampleRate, device.format().channels);
  VoiceId id = mixer.Play(Blip(256), 1, false);
  device.Start(mixer);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // 256 frames at 48000 Hz last about 5 ms; the deadline only keeps a device that never calls back
  // from hanging the test.
  while (mixer.IsPlaying(id) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  device.Stop();
  EXPECT_FALSE(mixer.IsPlaying(id)) << "the device's callback consumed the voice";
}

TEST(SdlAudioDevice, WithoutASoundDeviceTheGameRunsSilentAndClipsStillEnd) {
  DriverScope scope("no-such-driver");
  Engine engine;
  auto device = std::make_unique<SdlAudioDevice>();
  EXPECT_FALSE(device->isOpen());
  EXPECT_FALSE(device->pullsAudio());
  AudioSystem* audio = engine.AddSystem(std::make_unique<AudioSystem>(std::move(device)));
  engine.CreateScene("Main");
  auto* source = GameObject::Create("Effects")->AddComponent<AudioSource>();
  SoundData half;
  half.sampleRate = 48000;
  half.samples.assign(24000, 0.1f);
  source->PlayOneShot(std::make_shared<AudioClip>("half", std::move(half)));
  EXPECT_TRUE(source->isPlaying());
  // 24000 samples at 48000 Hz last 0.5 s, which is 30 frames of 1/60 s, and one more frame takes
  // the clip past its end.
  engine.RunFrames(31);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(audio->PlayedClips().empty()) << "only the headless device keeps a log";
}

}  // namespace
}  // namespace spokes
