// `spokes level` as a player or a script runs it: the real executable, its exit code, its lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramRun.h"

namespace {

using spokes::test::ProgramRun;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The arguments become part of one command line, which is why a script containing a semicolon is
// wrapped in single quotes by its test.
ProgramRun LevelWith(const std::string& arguments) {
  return spokes::test::RunSpokes("level " + arguments);
}

TEST(LevelCommand, RidesStuntLevelZeroToItsFinishAndReportsEverySecond) {
  ProgramRun run = LevelWith("--mode Stunts --level 0 --script 0:forward --seconds 30");
  ASSERT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.lines.size(), 31u);  // a line per second of game time, then the outcome
  EXPECT_THAT(run.lines[0], StartsWith("{\"time\": 1.000, \"position\": ["));
  // Index 0 is the line for 1 s, so index 20 is the one for 21 s, well before the end of the run.
  for (const char* field : {"\"speed\"", "\"timeLeft\"", "\"lives\": 3", "\"coins\"", "\"state\""})
    EXPECT_THAT(run.lines[20], HasSubstr(field));
  EXPECT_THAT(run.lines[0], HasSubstr("\"state\": \"loading\""));
  EXPECT_THAT(run.lines[29], HasSubstr("\"state\": \"over\""));
  // The prefix stops right after the 1, so earnings of 1, 10 or 150 coins would all match.
  EXPECT_THAT(run.lines[30],
              StartsWith("{\"outcome\": \"complete\", \"reason\": null, \"coinsEarned\": 1"));
  // The closing brace pins the value to exactly 1 and makes it the last field of the outcome.
  EXPECT_THAT(run.lines[30], HasSubstr("\"unlocked\": 1}"));
}

TEST(LevelCommand, ModesByNumberAndAPausedRideStandsStill) {
  ProgramRun run = LevelWith("--mode 1 --level 0 --script '0:forward;16:pause' --seconds 20");
  ASSERT_EQ(run.exitCode, 0);
  // Game time stops at the pause: 16 lines of game time in 20 s, then the outcome.
  ASSERT_EQ(run.lines.size(), 17u);
  // A ride still paused when the 20 s run out has neither been won nor lost, so its outcome is
  // none.
  EXPECT_THAT(run.lines[16], StartsWith("{\"outcome\": \"none\""));
}

TEST(LevelCommand, BadArgumentsExitWithTwoAndSayWhatIsWrong) {
  struct Case {
    const char* arguments;
    const char* says;
  };
  // The rows probe both sides of a range (25 and -1 for stunt levels) and tell a number out of
  // range from one within it that has no level, as with off-road 14. The last two each leave out a
  // required option.
  const Case cases[] = {
      {"--mode Moon --level 0", "no mode 'Moon'"},
      {"--mode 4 --level 0", "no mode '4'"},
      {"--mode Stunts --level 25", "stunt levels are 0 to 24"},
      {"--mode Stunts --level -1", "stunt levels are 0 to 24"},
      {"--mode Offroad --level 0", "off-road levels are 1 to 15"},
      {"--mode Offroad --level 14", "is not there"},
      {"--mode Stunts --level 0 --bicycle 9", "no bicycle 9"},
      {"--mode Stunts --level 0 --script 0:jump", "--script"},
      {"--mode Stunts --level 0 --script 'soon:pause'", "--script"},
      {"--mode Stunts --level 0 --seconds nan", "--seconds"},
      {"--level 0", "--mode"},
      {"--mode Stunts", "--level"},
  };
  for (const Case& c : cases) {
    ProgramRun run = LevelWith(c.arguments);
    EXPECT_EQ(run.exitCode, 2) << c.arguments;
    std::string all;
    // The output is joined because the message may stand on any line.
    for (const auto& l : run.lines) all += l + "\n";
    EXPECT_THAT(all, HasSubstr(c.says)) << c.arguments;
  }
}

}  // namespace
