#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"

namespace spokes {
namespace {

// The clips the game's scenes name; tools/clipgen generates them into the build tree.
TEST(AudioClip, EveryGeneratedGameClipLoadsByNameAndIsAudible) {
  Engine engine;
  const char* names[] = {
      "click", "purchase", "coin", "checkpoint", "hit", "shout", "scream", "level_complete",
      "lose",  "typing",   "nooo", "three",      "two", "one",   "go"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::shared_ptr<AudioClip> clip = Assets::Load<AudioClip>(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(clip->length(), 0.01f);
    EXPECT_LT(clip->length(), 3.f);
    float peak = 0;
    for (float s : clip->data()->samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.f);
    EXPECT_EQ(Assets::Load<AudioClip>(name), clip) << "one shared clip per name";
  }
}

TEST(AudioClip, UnknownUnsafeAndDamagedClipsAreErrorsNamingWhatWasWrong) {
  Engine engine;
  const auto folder = std::filesystem::temp_directory_path() / "spokes_clip_test";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "broken.wav") << "not a wave file";
  AudioClip::folders().insert(AudioClip::folders().begin(), folder.string());

  LogCapture log;
  EXPECT_FALSE(Assets::Load<AudioClip>("no_such_clip"));
  EXPECT_TRUE(log.Contains("no clip named 'no_such_clip'"));
  EXPECT_FALSE(Assets::Load<AudioClip>("../../etc/passwd"));
  EXPECT_TRUE(log.Contains("'../../etc/passwd' is not a valid clip name"));
  EXPECT_FALSE(Assets::Load<AudioClip>("broken"));
  EXPECT_TRUE(log.Contains((folder / "broken.wav").string() + ": not a RIFF/WAVE file"));

  AudioClip::folders().erase(AudioClip::folders().begin());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace spokes
