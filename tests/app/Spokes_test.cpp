// The `spokes` executable's headless runs and errors, as the README promises them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <stb_image.h>

#include "tests/support/ProgramRun.h"

namespace test = spokes::test;
using spokes::test::RunSpokes;
using ::testing::HasSubstr;

namespace {

class SpokesProgram : public ::testing::Test {
 protected:
  SpokesProgram()
      : data_(std::filesystem::temp_directory_path() /
              ("spokes-data-" + std::to_string(::getpid()))) {}
  ~SpokesProgram() override { std::filesystem::remove_all(data_); }
  std::string DataDir() const { return " --data-dir " + data_.string(); }
  std::filesystem::path data_;
};

TEST_F(SpokesProgram, HeadlessRunOfTheFirstSceneExitsCleanlyAndKeepsItsSaves) {
  auto run = RunSpokes("--headless --scene Splash --frames 120" + DataDir());
  EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  EXPECT_TRUE(std::filesystem::exists(data_ / "prefs.db"));
  EXPECT_EQ(RunSpokes("--headless --seconds 1" + DataDir()).exitCode, 0)
      << "the first scene by default";
}

TEST_F(SpokesProgram, UnknownSceneAndBadArgumentsExitWithCodeTwo) {
  auto run = RunSpokes("--headless --scene NoSuchScene --frames 10" + DataDir());
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(::testing::PrintToString(run.lines), HasSubstr("NoSuchScene"));
  EXPECT_EQ(RunSpokes("--headless --frames -3" + DataDir()).exitCode, 2);
  EXPECT_EQ(RunSpokes("--headless --quality 7 --frames 3" + DataDir()).exitCode, 2);
  EXPECT_EQ(RunSpokes("--headless" + DataDir()).exitCode, 2) << "a headless run needs a limit";
}

// Values that parse but mean nothing: a limit that never ends a run, an empty name that would
// quietly mean the default, a ride that names no track or bicycle. Each is refused up front,
// windowed or not (the window would otherwise open and ride nothing).
TEST_F(SpokesProgram, ValuesThatMeanNothingExitWithCodeTwoNamingTheOption) {
  struct Case {
    const char* arguments;
    const char* says;
  };
  const Case cases[] = {
      {"--headless --seconds nan", "--seconds"},
      {"--headless --seconds inf", "--seconds"},
      {"--headless --frames 3 --scene ''", "--scene"},
      {"--headless --frames 3 --content ''", "--content"},
      {"--headless --frames 3 --data-dir ''", "--data-dir"},
      {"--frames 3 --screenshot ''", "--screenshot"},
      {"--frames 3 --track Moon", "no track named 'Moon'"},
      {"--frames 3 --track ../scenes/Splash", "--track"},
      {"--frames 3 --bicycle 42", "no bicycle 42"},
  };
  for (const Case& c : cases) {
    // No display either: a check that waited for the window would fail with another message.
    const std::string arguments = c.arguments;
    auto run =
        RunSpokes(arguments + (arguments.find("--data-dir") == std::string::npos ? DataDir() : ""),
                  "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60");
    EXPECT_EQ(run.exitCode, 2) << c.arguments << ": " << ::testing::PrintToString(run.lines);
    EXPECT_THAT(::testing::PrintToString(run.lines), HasSubstr(c.says)) << c.arguments;
  }
}

// A FIFO named like the store would block any reader for ever; the game says why and plays on
// without saving.
TEST_F(SpokesProgram, AFifoNamedLikeTheStoreDoesNotBlockTheStart) {
  std::filesystem::create_directories(data_);
  ASSERT_EQ(mkfifo((data_ / "prefs.db").c_str(), 0600), 0);
  auto run = RunSpokes("--headless --frames 5" + DataDir(), "timeout 60");
  EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  EXPECT_THAT(::testing::PrintToString(run.lines), HasSubstr("prefs.db is a FIFO"));
}

TEST_F(SpokesProgram, WindowWithoutADisplaySaysSoInsteadOfRunningInvisibly) {
  // The child gets no display and no offscreen driver, whatever this process has.
  auto run = RunSpokes("--frames 5" + DataDir() + " </dev/null",
                       "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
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

// Twenty seconds of wall time: the game clock (at most a third of a second a frame) must reach
// the script's 3 s mark even on a loaded machine.
TEST_F(SpokesProgram, WindowedRideWithAScriptRidesForwardThroughTheButtons) {
  auto run = RunSpokes(
      "--track Flat --script '0:forward;3:none' --seconds 20 --width 640 --height 360" + DataDir(),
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

// Under an X server (xvfb-run, as the README's screenshots are taken) the shown frame cannot be
// read back from the window: the screenshot must still be the picture, not black.
TEST_F(SpokesProgram, ScreenshotUnderAnXServerHoldsThePicture) {
  if (test::RunCommand("command -v xvfb-run").exitCode != 0) GTEST_SKIP() << "no xvfb-run here";
  const std::filesystem::path shot = data_ / "menu.png";
  // The X client libraries leave allocations the leak checker would report at exit.
  auto run = RunSpokes("--frames 90 --width 320 --height 180 --screenshot " + shot.string() +
                           DataDir() + " </dev/null",
                       "xvfb-run -a -s '-screen 0 320x180x24' env ASAN_OPTIONS=detect_leaks=0 "
                       "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr) << shot;
  long brightness = 0;
  for (int i = 0; i < w * h; ++i) brightness += px[i * 4] + px[i * 4 + 1] + px[i * 4 + 2];
  stbi_image_free(px);
  EXPECT_EQ(w, 320);
  EXPECT_GT(brightness / (w * h), 60) << "the menu's sky and buttons, not a black frame";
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
