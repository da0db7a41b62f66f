// The autopilot rides every level in content/levels, in every mode the level is played in,
// through the real "GamePlay" scene and its loader, and must finish within the level's time
// limit: a level that is added is ridden here without a line of test code. The free ride has no
// finish; there the autopilot must go once round all of its lines (the whole racing line) within
// the level's time. A race must end within the limit with the player placed: won (first past
// the finish) or lost to a computer rider who got there first ("You Lose"), never timed out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameMode.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Content.h"
#include "gameplay/GameRules.h"
#include "gameplay/LevelRun.h"

using namespace spokes;

namespace {

struct LevelRide {
  std::string recipe;  // file name without .json
  GameMode mode = GameMode::Stunts;
  int level = 0;
  int timeLimit = 0;  // seconds
};

void PrintTo(const LevelRide& ride, std::ostream* out) {
  *out << ride.recipe << " in " << GameRules::ModeName(ride.mode);
}

std::vector<LevelRide> EveryLevelRide() {
  std::vector<LevelRide> rides;
  const auto folder = std::filesystem::path(SPOKES_SOURCE_DIR) / "content" / "levels";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const auto recipe = nlohmann::json::parse(in, nullptr, false);
    if (!recipe.is_object()) continue;  // the level content tests name a broken recipe
    const std::string name = entry.path().stem().string();
    const std::string kind = recipe.value("kind", "");
    const int levelTime = recipe.value("levelTime", 0);
    auto number = [&](const std::string& prefix) { return std::stoi(name.substr(prefix.size())); };
    if (kind == "stunt" && name.rfind("Stunt", 0) == 0) {
      rides.push_back({name, GameMode::Stunts, number("Stunt"), levelTime});
    } else if (kind == "free") {
      rides.push_back({name, GameMode::Free, 0, levelTime});
    } else if (kind == "offroad" && name.rfind("Level", 0) == 0) {
      for (GameMode mode : {GameMode::Offroad, GameMode::OffroadRacing})
        rides.push_back({name, mode, number("Level"), GameRules::kOffroadTimeLimit});
    }
  }
  std::sort(rides.begin(), rides.end(), [](const LevelRide& a, const LevelRide& b) {
    return a.recipe != b.recipe ? a.recipe < b.recipe : a.mode < b.mode;
  });
  return rides;
}

class AutopilotLevels : public ::testing::TestWithParam<LevelRide> {
 protected:
  AutopilotLevels() {
    Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
    PlayerPrefs::OpenInMemory();
  }
  ~AutopilotLevels() override {
    run.reset();
    Input::state().Reset();
    PlayerPrefs::Close();
  }
  std::unique_ptr<LevelRun> run;
};

TEST_P(AutopilotLevels, CompletesTheLevelWithinItsTimeLimit) {
  const LevelRide& ride = GetParam();
  std::string error;
  auto script = SessionScript::Parse("0:none", error);
  ASSERT_TRUE(script) << error;
  run = std::make_unique<LevelRun>();
  run->SetAutopilot(true);
  ASSERT_TRUE(run->Open(static_cast<int>(ride.mode), ride.level, 0, *script, error)) << error;

  // Loading (5 s at least), the objective and the countdown come before the limit starts.
  const double giveUp = ride.timeLimit + 40;
  auto finished = [&] {
    const LevelOutcome o = run->Outcome();
    if (ride.mode == GameMode::Free) return o.autopilot && o.autopilot->laps >= 1;
    return o.outcome != "none";
  };
  while (!finished() && run->gameTime() < giveUp) run->Frame();

  const LevelOutcome o = run->Outcome();
  ASSERT_TRUE(o.autopilot) << ride.recipe << ": the autopilot never took the bicycle";
  const AutopilotReport& a = *o.autopilot;
  std::cout << "[ autopilot ] " << ride.recipe << " " << GameRules::ModeName(ride.mode) << ": "
            << a.ridingSeconds << " s of " << ride.timeLimit << " s, " << a.nodesReached
            << " nodes, " << a.recoveries << " recoveries, outcome " << o.outcome << "\n";
  if (ride.mode == GameMode::Free) {
    EXPECT_GE(a.laps, 1) << "the autopilot did not get round the free ride's lines ("
                         << a.nodesReached << " nodes reached)";
  } else if (ride.mode == GameMode::OffroadRacing) {
    constexpr int kLostToAComputerRider = 2;
    ASSERT_TRUE(o.outcome == "complete" ||
                (o.outcome == "fail" && o.reason == kLostToAComputerRider))
        << "the race did not end in a win or a loss: outcome " << o.outcome << ", reason "
        << o.reason << " after " << a.ridingSeconds << " s riding";
    ASSERT_TRUE(o.place) << "the race ended without the player in the standings";
    std::cout << "[ autopilot ] " << ride.recipe << " race: place " << *o.place << "\n";
    if (o.outcome == "complete")
      EXPECT_EQ(*o.place, 1) << "won the race from behind";
    else
      EXPECT_GT(*o.place, 1) << "lost the race while leading it";
  } else {
    EXPECT_EQ(o.outcome, "complete") << "reason " << o.reason << " after " << a.ridingSeconds
                                     << " s riding, " << a.nodesReached << " nodes reached";
  }
  EXPECT_LT(a.ridingSeconds, ride.timeLimit);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutopilotLevels, ::testing::ValuesIn(EveryLevelRide()),
                         [](const ::testing::TestParamInfo<LevelRide>& info) {
                           return info.param.recipe + "_" + GameRules::ModeName(info.param.mode);
                         });

}  // namespace
