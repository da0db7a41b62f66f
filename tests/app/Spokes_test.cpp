// The `spokes` executable's headless runs and errors, as the README promises them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tests/support/ProgramRun.h"

using spokes::test::RunSpokes;
using ::testing::HasSubstr;

namespace {

class SpokesProgram : public ::testing::Test {
 protected:
  SpokesProgram()
      : data_(std::filesystem::temp_directory_path() / ("spokes-data-" + std::to_string(::getpid()))) {}
  ~SpokesProgram() override { std::filesystem::remove_all(data_); }
  std::string DataDir() const { return " --data-dir " + data_.string(); }
  std::filesystem::path data_;
};

TEST_F(SpokesProgram, HeadlessRunOfTheFirstSceneExitsCleanlyAndKeepsItsSaves) {
  auto run = RunSpokes("--headless --scene Splash --frames 120" + DataDir());
  EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  EXPECT_TRUE(std::filesystem::exists(data_ / "prefs.db"));
  EXPECT_EQ(RunSpokes("--headless --seconds 1" + DataDir()).exitCode, 0) << "the first scene by default";
}

TEST_F(SpokesProgram, UnknownSceneAndBadArgumentsExitWithCodeTwo) {
  auto run = RunSpokes("--headless --scene NoSuchScene --frames 10" + DataDir());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(::testing::PrintToString(run.lines), HasSubstr("NoSuchScene"));
  EXPECT_EQ(RunSpokes("--headless --frames -3" + DataDir()).exitCode, 2);
  EXPECT_EQ(RunSpokes("--headless --quality 7 --frames 3" + DataDir()).exitCode, 2);
  EXPECT_EQ(RunSpokes("--headless" + DataDir()).exitCode, 2) << "a headless run needs a limit";
}

TEST_F(SpokesProgram, WindowWithoutADisplaySaysSoInsteadOfRunningInvisibly) {
  // The child gets no display and no offscreen driver, whatever this process has.
  auto run = RunSpokes("--frames 5" + DataDir() + " </dev/null", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(::testing::PrintToString(run.lines), HasSubstr("no display"));
}

// The step lines a scripted ride logs: "ride script 3.00 s: none (bicycle at X Y Z, S m/s)".
std::vector<std::vector<float>> ScriptPositions(const std::vector<std::string>& lines) {
  std::vector<std::vector<float>> positions;
  for (const std::string& line : lines) {
    const auto at = line.find("(bicycle at ");
    if (line.find("ride script ") == std::string::npos || at == std::string::npos) continue;
    float x = 0, y = 0, z = 0;
    if (std::sscanf(line.c_str() + at, "(bicycle at %f %f %f", &x, &y, &z) == 3)
      positions.push_back({x, y, z});
  }
  return positions;
}

TEST_F(SpokesProgram, WindowedRideWithAScriptRidesForwardThroughTheButtons) {
  auto run = RunSpokes(
      "--track Flat --script '0:forward;3:none' --seconds 5 --width 640 --height 360" + DataDir(),
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  const auto positions = ScriptPositions(run.lines);
  ASSERT_EQ(positions.size(), 2u) << ::testing::PrintToString(run.lines);
  const float dx = positions[1][0] - positions[0][0], dz = positions[1][2] - positions[0][2];
  EXPECT_GT(std::sqrt(dx * dx + dz * dz), 5.f) << "three seconds of pedalling";

  auto bad = RunSpokes("--script '0:sideways' --frames 3" + DataDir(), "SDL_VIDEODRIVER=offscreen");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_THAT(::testing::PrintToString(bad.lines), HasSubstr("unknown button 'sideways'"));
}

TEST_F(SpokesProgram, HelpListsTheOptions) {
  auto run = RunSpokes("--help");
  EXPECT_EQ(run.exitCode, 0);
  const std::string text = ::testing::PrintToString(run.lines);
  for (const char* option :
       {"--headless", "--scene", "--frames", "--seconds", "--data-dir", "--screenshot", "--quality",
        "--bicycle", "--track", "--script", "ride"})
    EXPECT_THAT(text, HasSubstr(option));
}

}  // namespace
