// The `spokes` executable's headless runs and errors, as the README promises them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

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

TEST_F(SpokesProgram, HelpListsTheOptions) {
  auto run = RunSpokes("--help");
  EXPECT_EQ(run.exitCode, 0);
  const std::string text = ::testing::PrintToString(run.lines);
  for (const char* option : {"--headless", "--scene", "--frames", "--seconds", "--data-dir", "--screenshot",
                             "--quality", "--bicycle", "--track", "ride"})
    EXPECT_THAT(text, HasSubstr(option));
}

}  // namespace
