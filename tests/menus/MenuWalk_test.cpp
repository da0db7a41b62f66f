// The game's front end walked headless with an input script, keys only, as far as the menu goes:
// the splash, the main menu, the mode choice; the saves read back after each run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/PrefKeys.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/support/ProgramRun.h"

using spokes::test::RunSpokes;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace spokes {
namespace {

class MenuWalk : public ::testing::Test {
 protected:
  MenuWalk()
      : data_(std::filesystem::temp_directory_path() /
              ("spokes-walk-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(data_);
  }
  ~MenuWalk() override { std::filesystem::remove_all(data_); }
  test::ProgramRun Run(const std::string& script, int frames) {
    const auto file = data_ / "walk.script";
    std::ofstream(file) << script;
    return RunSpokes("--headless --frames " + std::to_string(frames) + " --input-script " +
                     file.string() + " --data-dir " + data_.string());
  }
  // Reads the saves the last run left, as the next start would.
  template <class F>
  void Saves(F check) {
    PlayerPrefs::Open(data_ / "prefs.db");
    check();
    PlayerPrefs::Close();
  }
  std::filesystem::path data_;
};

TEST_F(MenuWalk, SplashThenMainMenuThenAModeChosenWithTheKeyboard) {
  // The splash's loader lets the menu in after 5 s.
  auto run = Run("# nothing pressed\n", 420);
  ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  EXPECT_THAT(run.lines, Contains("scene: Splash"));
  EXPECT_THAT(run.lines, Contains("scene: MainMenu"));
  Saves([] {
    EXPECT_EQ(PrefKeys::kSound.Get(), 1.0f);
    EXPECT_TRUE(PrefKeys::kControls.Exists());
    EXPECT_FALSE(PrefKeys::kMode.Exists());
  });

  // Play, the one open mode (off-road racing), back, back again to the quit dialog and yes.
  run = Run("6 key Return\n6.5 key Return\n7 key Escape\n7.5 key Escape\n8 key Return\n", 900);
  ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  Saves([] { EXPECT_EQ(PrefKeys::kMode.Get(), 3); });

  // Settings by keys: down to it, in, Tab past low and medium to high, press.
  run = Run("6 key Down\n6.3 key Return\n6.6 key Tab\n6.9 key Tab\n7.2 key Return\n", 480);
  ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  Saves([] { EXPECT_EQ(PrefKeys::kQualityLevel.Get(), 3); });
}

TEST_F(MenuWalk, AScriptNamingNoElementOrWithABadStepIsRefusedBeforeRunning) {
  auto run = Run("1 tap PlayButton\n2 tap NoSuchButton\n3 tap Nowhere\n", 10);
  EXPECT_EQ(run.exitCode, 2);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_THAT(run.lines.back(), HasSubstr("'NoSuchButton' 'Nowhere'"));
  for (const char* bad : {"x key Return", "1 key Hyper", "1 pad Z", "1 poke PlayButton",
                          "2 key Return\n1 key Return", "1 key", "-1 key Return"}) {
    run = Run(bad, 10);
    EXPECT_EQ(run.exitCode, 2) << bad;
  }
  EXPECT_THAT(Run("1 key Return", 10).lines, ::testing::Not(Contains(HasSubstr("input script"))));
}

}  // namespace
}  // namespace spokes
