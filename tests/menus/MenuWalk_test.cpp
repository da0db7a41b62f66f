// The game's front end walked headless with an input script, keys only: the splash, the main menu,
// the mode choice, the showroom, a level, its ride and back home; the saves read back from the
// database file along the way.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/PrefKeys.h"
#include "engine/prefs/PlayerPrefs.h"
#include "tests/menus/WalkRun.h"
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
  // A copy of the game's content in the run's folder, to be broken on purpose.
  std::filesystem::path CopyOfTheContent() const {
    const auto content = data_ / "content";
    std::filesystem::copy(std::filesystem::path(SPOKES_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    return content;
  }
  // A headless run of `script` over `content` for `seconds`.
  std::vector<std::string> Arguments(int seconds, const std::filesystem::path& content,
                                     const std::filesystem::path& script) const {
    return {"--headless", "--seconds",      std::to_string(seconds), "--data-dir",   data_.string(),
            "--content",  content.string(), "--input-script",        script.string()};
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

// tests/menus/scripts/full_walk.txt, the walk a person can run too, read back at each of its notes:
// which keys the save holds there, and which it must not hold yet.
TEST_F(MenuWalk, TheWholeFlowByKeyboardFromTheSplashThroughARideAndBackHome) {
  const auto save = data_ / "prefs.db";
  ASSERT_TRUE(test::SeedSave(save, {{"Currency", 3000}, {"LevelsUnlockedOffRoadRacing", 5}}));
  struct Check {
    const char* note;
    std::vector<std::pair<const char*, const char*>> keys;  // nullptr: not written yet
  };
  const std::vector<Check> checks = {
      {"menu",
       {{"Sound", "1.0"},
        {"Controls", "0"},
        {"Currency", "3000"},
        {"Mode", nullptr},
        {"Vehicle1", nullptr}}},
      {"bought",
       {{"Mode", "1"}, {"Currency", "500"}, {"Vehicle1", "1"}, {"CurrentVehicle", nullptr}}},
      {"refused", {{"Currency", "500"}, {"Vehicle1", "1"}, {"Vehicle2", nullptr}}},
      {"levels", {{"CurrentVehicle", "1"}, {"CurrentLevel", nullptr}}},
      {"loading", {{"CurrentLevel", "0"}, {"LevelsUnlocked", nullptr}}},
      {"riding", {{"Mode", "1"}, {"CurrentLevel", "0"}, {"CurrentVehicle", "1"}}},
      {"complete", {{"LevelsUnlocked", "1"}, {"CurrentLevel", "0"}}},
      {"next", {{"CurrentLevel", "1"}, {"LevelsUnlocked", "1"}}},
      {"home",
       {{"Mode", "1"},
        {"CurrentVehicle", "1"},
        {"Vehicle1", "1"},
        {"Vehicle2", nullptr},
        {"LevelsUnlocked", "1"},
        {"LevelsUnlockedOffRoadRacing", "5"}}},
  };
  std::vector<std::string> seen;
  int coinsAtFinish = 0;
  const auto run = test::RunWalk(
      {"--headless", "--seconds", "70", "--data-dir", data_.string(), "--input-script",
       std::string(SPOKES_SOURCE_DIR) + "/tests/menus/scripts/full_walk.txt"},
      [&](const std::string& note) {
        seen.push_back(note);
        test::SavedKeys keys(save);
        ASSERT_TRUE(keys.opened()) << note;
        for (const Check& c : checks) {
          if (note != c.note) continue;
          for (const auto& [key, value] : c.keys) {
            if (value)
              EXPECT_EQ(keys.Get(key), std::optional<std::string>(value)) << note << ": " << key;
            else
              EXPECT_EQ(keys.Get(key), std::nullopt) << note << ": " << key;
          }
        }
        // The finish pays 1000 and each coin taken on the way 50.
        if (note == "complete") {
          coinsAtFinish = std::stoi(keys.Get("Currency").value_or("0"));
          EXPECT_GE(coinsAtFinish, 1500);
          EXPECT_EQ((coinsAtFinish - 1500) % 50, 0) << coinsAtFinish;
        }
        if (note == "home") {
          EXPECT_EQ(keys.Get("Currency"), std::optional<std::string>(std::to_string(coinsAtFinish)))
              << "nothing paid or charged after the finish";
        }
      });
  ASSERT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  std::vector<std::string> notes;
  for (const Check& c : checks) notes.push_back(c.note);
  EXPECT_EQ(seen, notes) << "every note of the walk was reached";
  // Splash, menu, the first ride, the next level's ride, and the menu again.
  std::vector<std::string> scenes;
  for (const std::string& line : run.lines)
    if (line.rfind("scene: ", 0) == 0) scenes.push_back(line.substr(7));
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"Splash", "MainMenu", "GamePlay", "GamePlay", "MainMenu"}));
  EXPECT_THAT(run.lines, ::testing::Not(Contains(HasSubstr("error"))));
}

// A main menu that cannot be loaded stops the splash with a message naming the scene and the
// reason: Enter tries again (here after the file has been mended), Esc quits.
TEST_F(MenuWalk, ABrokenMainMenuShowsWhyOnTheSplashAndEnterRetriesOrEscQuits) {
  const auto content = CopyOfTheContent();
  const auto menu = content / "scenes/MainMenu.json";
  const std::string good = test::ReadFile(menu);
  std::ofstream(menu) << R"({"objects": [ {"name": )";
  const auto script = data_ / "broken.script";
  const auto arguments = Arguments(14, content, script);

  std::ofstream(script) << "5.8 note broken\n6 key Return\n";
  auto run = test::RunWalk(arguments, [&](const std::string& note) {
    if (note == "broken") std::ofstream(menu) << good;
  });
  EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  EXPECT_THAT(run.lines, Contains(HasSubstr("MainMenu.json: at objects[0].name: not valid JSON")));
  EXPECT_THAT(run.lines, Contains("scene: MainMenu")) << "the retry loads the mended menu";

  std::ofstream(menu) << R"({"objects": [ {"name": )";
  std::ofstream(script) << "6 key Escape\n7 note still-running\n";
  run = test::RunWalk(arguments, [](const std::string&) {});
  EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  EXPECT_THAT(run.lines, ::testing::Not(Contains("note: still-running"))) << "Esc quits";
  EXPECT_THAT(run.lines, ::testing::Not(Contains("scene: MainMenu")));
}

// A ride that cannot open leaves the menu's loading screen with the reason: Enter tries again,
// Esc goes back to the level grid, from which the level can be chosen again.
TEST_F(MenuWalk, ARideThatCannotOpenShowsWhyAndEnterRetriesOrEscGoesBackToTheGrid) {
  const auto content = CopyOfTheContent();
  const auto gameplay = content / "scenes/GamePlay.json";
  const std::string good = test::ReadFile(gameplay);
  const auto script = data_ / "ride.script";
  const auto arguments = Arguments(16, content, script);
  // Play, stunts, down from NEXT to CONTINUE, the first level: GamePlay is missing.
  const std::string toTheRide =
      "6 key Return\n6.5 key Return\n7 key Down\n7.5 key Return\n8 key Return\n";
  struct Case {
    const char* name;
    const char* then;  // after the failure, with GamePlay back in place
  };
  for (const Case& c :
       {Case{"Retry", "9 note failed\n9.5 key Return\n"},
        Case{"BackThenChooseAgain", "9 key Escape\n9.5 note failed\n10 key Return\n"}}) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(data_ / "prefs.db");
    ASSERT_TRUE(test::SeedSave(data_ / "prefs.db", {{"LevelsUnlockedOffRoadRacing", 5}}));
    std::filesystem::remove(gameplay);
    std::ofstream(script) << toTheRide << c.then;
    const auto run = test::RunWalk(arguments, [&](const std::string& note) {
      if (note == "failed") std::ofstream(gameplay) << good;
    });
    EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
    EXPECT_THAT(run.lines, Contains(HasSubstr("no scene named 'GamePlay'")));
    EXPECT_THAT(run.lines, Contains("note: failed"));
    EXPECT_THAT(run.lines, Contains("scene: GamePlay")) << ::testing::PrintToString(run.lines);
  }
}

TEST_F(MenuWalk, AScriptNamingNoElementOrWithABadStepIsRefusedBeforeRunning) {
  auto run = Run("1 tap PlayButton\n2 tap NoSuchButton\n3 tap Nowhere\n", 10);
  EXPECT_EQ(run.exitCode, 2);
  ASSERT_FALSE(run.lines.empty());
  EXPECT_THAT(run.lines.back(), HasSubstr("'NoSuchButton' 'Nowhere'"));
  for (const char* bad :
       {"x key Return", "1 key Hyper", "1 pad Z", "1 poke PlayButton", "2 key Return\n1 key Return",
        "1 key", "-1 key Return", "1 hold Up", "1 hold Up 0", "1 hold Up -2", "1 hold Up x",
        "1 hold pad A", "1 hold pad Z 2", "1 hold Hyper 2", "1 hold Up 2 3", "1 note",
        "1 note two words"}) {
    run = Run(bad, 10);
    EXPECT_EQ(run.exitCode, 2) << bad;
  }
  EXPECT_THAT(Run("1 key Return", 10).lines, ::testing::Not(Contains(HasSubstr("input script"))));
  // A note is no element: it is printed when its time comes.
  run = Run("0.05 hold pad A 0.1  # a comment; not a step\n0.1 note here;0.1 hold Down 1", 20);
  EXPECT_EQ(run.exitCode, 0) << ::testing::PrintToString(run.lines);
  EXPECT_THAT(run.lines, Contains("note: here"));
}

}  // namespace
}  // namespace spokes
