// `spokes ride` as a player tuning a bicycle runs it: the real executable, its exit code, its
// lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempContent.h"

#include <filesystem>

namespace {

using spokes::test::ProgramRun;

ProgramRun RideWith(const std::string& arguments) {
  return spokes::test::RunSpokes("ride " + arguments);
}

// The run prints a line at time zero as well as after each interval, so 1.5 s gives 1.5 / 0.5 + 1
// = 4 lines. The script changes buttons at 0.5 s, while the ride is under way.
TEST(RideCommand, PrintsOneStateLineEveryHalfSecondOfGameTime) {
  ProgramRun run =
      RideWith("--bicycle 1 --track Flat --script '0:forward;0.5:forward+left' --seconds 1.5");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 4u);  // 0, 0.5, 1.0, 1.5
  EXPECT_THAT(run.lines[0], ::testing::StartsWith("{\"time\": 0.0000, \"position\": ["));
  EXPECT_THAT(run.lines[3], ::testing::StartsWith("{\"time\": 1.5000,"));
  for (const char* field :
       {"\"speed\"", "\"forwardSpeed\"", "\"heading\"", "\"pitch\"", "\"roll\"", "\"isAirborne\"",
        "\"stuntMode\"", "\"impactFrames\"", "\"crankSpeed\""})
    EXPECT_THAT(run.lines[3], ::testing::HasSubstr(field));
}

TEST(RideCommand, BadArgumentsExitWithTwoAndSayWhatIsWrong) {
  struct Case {
    const char* arguments;
    const char* says;
  };
  // Besides unknown names, the rows hold a track name that climbs out of its folder, script times
  // that run backwards (3, then 1), and numbers that parse but are not finite. A nan compares
  // false with everything, so a simple check for values at or below zero would let it through.
  const Case cases[] = {
      {"--track Moon", "no track 'Moon'"},
      {"--track ../scenes/Splash", "no track"},
      {"--bicycle 42", "no bicycle 42"},
      {"--bicycle -1", "--bicycle"},
      {"--script '0:jump'", "unknown button 'jump'"},
      {"--script '3:forward;1:none'", "times must increase"},
      {"--seconds 0", "--seconds"},
      {"--seconds soon", "--seconds"},
      {"--seconds nan", "--seconds"},
      {"--seconds inf", "--seconds"},
      {"--interval nan", "--interval"},
      {"--wheelie", "wheelie"},
  };
  for (const auto& c : cases) {
    ProgramRun run = RideWith(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    std::string all;
    for (const auto& l : run.lines) all += l + "\n";
    EXPECT_THAT(all, ::testing::HasSubstr(c.says)) << c.arguments;
  }
}

// A track outside the game's content folder, ridden with the game's own bicycles.
TEST(RideCommand, RidesATrackFromAnotherContentFolder) {
  spokes::test::TempContent content;
  const std::filesystem::path game = std::filesystem::path(SPOKES_SOURCE_DIR) / "content";
  // Only bicycles, riders, materials and meshes are linked in from the game. Its scenes are left
  // out, so the track has to come from the temporary folder.
  for (const char* folder : {"resources/Bicycles", "resources/Riders"})
    std::filesystem::create_directory_symlink(game / folder, content.root() / folder);
  for (const char* folder : {"materials", "meshes"})
    std::filesystem::create_directory_symlink(game / folder, content.root() / folder);
  // The scene is saved as TrackPlain but asked for as Plain. The ground box is 1 high and centred
  // at -0.5, so its top lies at y = 0 and the start stands 0.02 above it.
  content.Scene("TrackPlain", R"({ "objects": [
    { "name": "Ground", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "fields": { "size": [200, 1, 200] } } ] },
    { "name": "Start", "position": [0, 0.02, 0] } ] })");
  ProgramRun run =
      RideWith("--content " + content.root().string() + " --track Plain --bicycle 2 --seconds 2");
  ASSERT_EQ(run.exitCode, 0) << (run.lines.empty() ? "" : run.lines[0]);
  // No interval is given, so the half-second default applies: lines at 0, 0.5, 1, 1.5 and 2 s. The
  // last one must show the bicycle resting on the ground.
  ASSERT_EQ(run.lines.size(), 5u);
  EXPECT_THAT(run.lines[4], ::testing::HasSubstr("\"isAirborne\": false"));

  ProgramRun missing = RideWith("--content " + (content.root() / "nowhere").string());
  EXPECT_EQ(missing.exitCode, 2);
  // Reading the first line of an empty list would be undefined, so this check has to end the test.
  ASSERT_FALSE(missing.lines.empty());
  EXPECT_THAT(missing.lines[0], ::testing::HasSubstr("no content folder"));
}

}  // namespace
