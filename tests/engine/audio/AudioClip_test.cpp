/*
 * Loads clips by name through Assets and inspects their samples. The generated game clips must be
 * present, audible and, for the riding sounds, fit to loop; bad names and damaged files must give
 * a null clip and a log message. The last test adds a folder to the shared search list and has to
 * take it out again.
 */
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
  const char* names[] = {"click",     "purchase",  "coin",      "checkpoint",
                         "hit",       "shout",     "scream",    "level_complete",
                         "lose",      "typing",    "nooo",      "three",
                         "two",       "one",       "go",        "tyre_road",
                         "tyre_dirt", "freewheel", "pedalling", "brake",
                         "wind",      "landing"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::shared_ptr<AudioClip> clip = Assets::Load<AudioClip>(name);
    // Stops the whole test on a null clip, because the checks below dereference it.
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, name);
    EXPECT_GT(clip->length(), 0.01f);
    EXPECT_LT(clip->length(), 3.f);
    float peak = 0;
    for (float s : clip->data()->samples) peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.3f);
    EXPECT_LE(peak, 1.f);
    // Comparing shared pointers compares addresses, so an equal copy of the clip would fail.
    EXPECT_EQ(Assets::Load<AudioClip>(name), clip) << "one shared clip per name";
  }
}

// The bicycle's looping sounds repeat with no click: the step from the last sample back to the
// first is no bigger than the clip's ordinary steps from one sample to the next.
TEST(AudioClip, RidingLoopsRunOnFromTheirEndIntoTheirStart) {
  Engine engine;
  for (const char* name : {"tyre_road", "tyre_dirt", "freewheel", "pedalling", "brake", "wind"}) {
    SCOPED_TRACE(name);
    std::shared_ptr<AudioClip> clip = Assets::Load<AudioClip>(name);
    ASSERT_TRUE(clip);
    const std::vector<float>& s = clip->data()->samples;
    // Guards front() and back(), and gives the percentile below enough steps to mean something.
    ASSERT_GT(s.size(), 1000u);
    std::vector<float> steps;
    for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    // With 1001 samples there are 1000 steps and index 990 is taken, leaving nine at or above it.
    // Multiplying before dividing keeps integer precision, and the index stays below the size.
    const float usual = steps[steps.size() * 99 / 100];  // all but the sharpest 1 %
    EXPECT_LE(std::abs(s.front() - s.back()), usual);
  }
}

TEST(AudioClip, UnknownUnsafeAndDamagedClipsAreErrorsNamingWhatWasWrong) {
  Engine engine;
  const auto folder = std::filesystem::temp_directory_path() / "spokes_clip_test";
  std::filesystem::create_directories(folder);
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // clip is loaded.
  std::ofstream(folder / "broken.wav") << "not a wave file";
  // Inserted at the front so that erasing the first entry at the end removes this same folder.
  AudioClip::folders().insert(AudioClip::folders().begin(), folder.string());

  LogCapture log;
  EXPECT_FALSE(Assets::Load<AudioClip>("no_such_clip"));
  EXPECT_TRUE(log.Contains("no clip named 'no_such_clip'"));
  // The name itself is rejected, with a different message from that for a valid name with no clip.
  EXPECT_FALSE(Assets::Load<AudioClip>("../../etc/passwd"));
  EXPECT_TRUE(log.Contains("'../../etc/passwd' is not a valid clip name"));
  EXPECT_FALSE(Assets::Load<AudioClip>("broken"));
  EXPECT_TRUE(log.Contains((folder / "broken.wav").string() + ": not a RIFF/WAVE file"));

  AudioClip::folders().erase(AudioClip::folders().begin());
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace spokes
