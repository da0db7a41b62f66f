// Rides through the real "GamePlay" scene and its loading panel, headless, in every mode: what a
// player sees of a ride from the loading screen to its end panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Data_Container.h"
#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "gameplay/CycleController.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/LevelRun.h"
#include "gameplay/TrackInfo.h"
#include "menus/SceneLoader.h"
#include "riding/camera/BicycleCamera.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TempContent.h"

using namespace spokes;

namespace {

class SessionRide : public ::testing::Test {
 protected:
  SessionRide() {
    Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
    PlayerPrefs::OpenInMemory();
  }
  ~SessionRide() override {
    run.reset();
    Input::state().Reset();
    PlayerPrefs::Close();
  }
  LevelRun& Open(GameMode mode, int level, const std::string& script = "0:forward",
                 bool pressOk = true) {
    std::string error;
    auto parsed = SessionScript::Parse(script, error);
    EXPECT_TRUE(parsed) << error;
    run.reset();  // one engine at a time
    run = std::make_unique<LevelRun>();
    run->SetPressesOk(pressOk);
    EXPECT_TRUE(run->Open(static_cast<int>(mode), level, 0, *parsed, error)) << error;
    return *run;
  }
  // Frames until `done` holds or `seconds` of real time pass; whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return test::RunUntil(*run, done, seconds);
  }
  static void CopyTheContentInto(const test::TempContent& content) {
    std::filesystem::copy(std::filesystem::path(SPOKES_SOURCE_DIR) / "content", content.root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  // By keys, as a player would: from TRY AGAIN over to HOME, and press it.
  void PressHomeOnTheErrorPanel() {
    for (KeyCode key : {KeyCode::RightArrow, KeyCode::Return}) {
      Input::state().KeyDown(key);
      run->Frame();
      Input::state().KeyUp(key);
      run->Frame();
    }
  }
  static bool MainMenuIsUp() {
    const Scene* active = SceneManager::GetActiveScene();
    return active && active->name() == "MainMenu";
  }
  GameManager& Manager() { return *GameManager::instance; }
  bool Riding() {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->gameplayPanel && gm->gameplayPanel->activeSelf();
  }
  static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
  static int Coins() { return Data_Container::Instance()->Coins(); }
  static int Played(const std::string& clip) {
    auto played = AudioSystem::Current()->PlayedClips();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](auto& p) { return p.clip == clip; }));
  }
  std::unique_ptr<LevelRun> run;
};

TEST_F(SessionRide, StuntLevelZeroHeldForwardIsCompletedPaidAndUnlocked) {
  Open(GameMode::Stunts, 0);
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance && Manager().isGameOver; }, 90));
  GameManager& gm = Manager();
  EXPECT_EQ(gm.outcome, GameManager::Outcome::Complete);
  const double finishedAt = run->gameTime();
  // 1000 for the finish plus 50 for every coin picked up on the way.
  EXPECT_GT(gm.coinsEarned, 1000);
  EXPECT_EQ((gm.coinsEarned - 1000) % 50, 0);
  EXPECT_EQ(Coins(), gm.coinsEarned);
  EXPECT_EQ(gm.coinsEarnedText->text, std::to_string(gm.coinsEarned));
  EXPECT_EQ(gm.levelNoTextComplete->text, "LEVEL 1");
  EXPECT_EQ(PrefKeys::kLevelsUnlocked.Get(), 1);
  EXPECT_EQ(run->Outcome().outcome, "complete");

  ASSERT_TRUE(RunUntil([&] { return Shown(gm.missionCompletePanel); }, 12));
  EXPECT_NEAR(run->gameTime() - finishedAt, 8.0, 1.5 / 60);
  EXPECT_FALSE(Shown(gm.gameplayPanel));
  EXPECT_FALSE(gm.bicycleCamera->enabled());
  // The end camera hangs under the level's end-camera anchor.
  EXPECT_TRUE(gm.bicycleCamera->transform()->IsChildOf(gm.levelInfo->endOfCam->transform()));
}

TEST_F(SessionRide, ThreeHazardsFailTheRideAndEachPutsTheBicycleBackAtTheCheckpoint) {
  Open(GameMode::Stunts, 1, "0:none");
  ASSERT_TRUE(RunUntil([&] { return Riding(); }, 30));
  GameManager& gm = Manager();
  auto hazards = GameObject::FindGameObjectsWithTag("Fail");
  auto checkpoints = GameObject::FindGameObjectsWithTag("CheckPoint");
  ASSERT_FALSE(hazards.empty());
  ASSERT_FALSE(checkpoints.empty());
  Transform* bicycle = gm.bicycleObj->transform();
  auto Visit = [&](GameObject* volume) {
    bicycle->SetPosition(volume->transform()->position());
    run->RunSeconds(0.2);
  };
  Visit(checkpoints[0]);
  const Vector3 checkpoint = CycleController::Instance()->reference->position();
  for (int hazard = 1; hazard <= 3; ++hazard) {
    Visit(hazards[0]);
    EXPECT_LT(glm::distance(bicycle->position(), checkpoint), 1.0f) << "hazard " << hazard;
    EXPECT_EQ(run->Sample().lives, 3 - hazard);
    EXPECT_EQ(gm.isGameOver, hazard == 3);
  }
  EXPECT_EQ(gm.outcome, GameManager::Outcome::Fail);
  EXPECT_EQ(gm.failReason, 0);
  EXPECT_EQ(gm.levelNoTextFail->text, "LEVEL2");
  ASSERT_TRUE(RunUntil([&] { return Shown(gm.missionFailPanel); }, 2));
  EXPECT_FALSE(gm.bicycleObj->activeSelf());
  // The panel keeps its own text for hazards.
  EXPECT_EQ(gm.missionFailPanel->transform()
                ->GetChild(0)
                ->GetChild(0)
                ->gameObject()
                ->GetComponent<Text>()
                ->text,
            "CRASHED OUT");
}

TEST_F(SessionRide, ABicycleFallingOutOfTheWorldComesBackAtTheLastCheckpoint) {
  Open(GameMode::Stunts, 1, "0:none");
  ASSERT_TRUE(RunUntil([&] { return Riding(); }, 30));
  GameManager& gm = Manager();
  auto checkpoints = GameObject::FindGameObjectsWithTag("CheckPoint");
  ASSERT_FALSE(checkpoints.empty());
  Transform* bicycle = gm.bicycleObj->transform();
  bicycle->SetPosition(checkpoints[0]->transform()->position());
  run->RunSeconds(0.2);
  const Vector3 checkpoint = checkpoints[0]->transform()->position();
  bicycle->SetPosition({checkpoint.x, -500, checkpoint.z});  // through the ground, far below
  run->RunSeconds(0.2);
  EXPECT_LT(glm::distance(bicycle->position(), checkpoint), 1.0f);
  EXPECT_EQ(run->Sample().lives, 3) << "falling out of the world is not a hazard";
  EXPECT_FALSE(gm.isGameOver);
}

TEST_F(SessionRide, TimeRunningOutFailsWithTimesUpWithoutEverShowingZero) {
  Open(GameMode::Stunts, 0, "0:none");
  ASSERT_TRUE(
      RunUntil([&] { return GameManager::instance && GameManager::instance->bicycleObj; }, 30));
  GameManager& gm = Manager();
  gm.timeLeft = 3;  // a level of three seconds
  std::vector<std::string> shown;
  double timerStarted = -1;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (!gm.timerText->text.empty() && (shown.empty() || shown.back() != gm.timerText->text)) {
          if (shown.empty()) timerStarted = run->gameTime();
          shown.push_back(gm.timerText->text);
        }
        return gm.isGameOver;
      },
      40));
  EXPECT_EQ(shown, (std::vector<std::string>{"0 : 3", "0 : 03", "0 : 02", "0 : 01"}));
  // The first text comes one frame after the timer starts; the failure T + 1 s after that start.
  EXPECT_NEAR(run->gameTime() - timerStarted, 4.0, 1.5 / 60);
  EXPECT_EQ(gm.failReason, 1);
  const int nooo = Played("nooo");
  EXPECT_EQ(nooo, 1);
  ASSERT_TRUE(RunUntil([&] { return Shown(gm.missionFailPanel); }, 2));
  EXPECT_EQ(gm.missionFailPanel->transform()
                ->GetChild(0)
                ->GetChild(0)
                ->gameObject()
                ->GetComponent<Text>()
                ->text,
            "Time's Up");

  // A second outcome is ignored: no pay, no new panel, no new label.
  const int coins = Coins();
  gm.MissionComplete();
  gm.MissionFail(2);
  EXPECT_EQ(gm.outcome, GameManager::Outcome::Fail);
  EXPECT_EQ(gm.failReason, 1);
  EXPECT_EQ(Coins(), coins);
  EXPECT_FALSE(Shown(gm.missionCompletePanel));
}

TEST_F(SessionRide, PauseKeepsTheVelocityAndStopsTheTimer) {
  Open(GameMode::Stunts, 0, "0:forward");
  ASSERT_TRUE(RunUntil([&] { return Riding() && Manager().timeLeft < 89; }, 40));
  GameManager& gm = Manager();
  run->RunSeconds(0.5);
  const Vector3 before = gm.bicycleObj->GetComponent<Rigidbody>()->velocity();
  const int timeLeft = gm.timeLeft;
  const std::string text = gm.timerText->text;
  gm.Pause();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_TRUE(Shown(gm.pausePanel));
  EXPECT_FALSE(Shown(gm.gameplayPanel));
  EXPECT_EQ(run->Sample().state, "paused");
  run->RunSeconds(3);
  EXPECT_EQ(gm.timeLeft, timeLeft);
  EXPECT_EQ(gm.timerText->text, text);
  gm.Resume();
  EXPECT_TRUE(Shown(gm.gameplayPanel));
  const Vector3 after = gm.bicycleObj->GetComponent<Rigidbody>()->velocity();
  EXPECT_LT(glm::distance(before, after), 1e-3f);
  EXPECT_GT(glm::length(after), 5.0f);
}

// Next, Restart and Home show the loader, which switches only after 5 s of scaled time.
TEST_F(SessionRide, PanelButtonsLoadTheirSceneOnlyAfterFiveSecondsOfScaledTime) {
  struct Case {
    const char* button;
    const char* scene;
    int level;  // "CurrentLevel" afterwards
  };
  for (const Case& c :
       {Case{"Next", "GamePlay", 1}, Case{"Restart", "GamePlay", 0}, Case{"Home", "MainMenu", 0}}) {
    SCOPED_TRACE(c.button);
    Open(GameMode::Stunts, 0, "0:none");
    ASSERT_TRUE(RunUntil([&] { return Riding(); }, 30));
    GameManager* gm = &Manager();
    gm->Pause();  // the buttons work from a paused game too
    const double pressedAt = run->gameTime();
    LogCapture errors(LogLevel::Error);
    TypeRegistry::Get().Invoke(*gm, c.button, {});
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(gm->sceneLoader->sceneName_s, c.scene);
    EXPECT_EQ(PrefKeys::kCurrentLevel.Get(), c.level);
    auto shown = [&] {
      const Scene* active = SceneManager::GetActiveScene();
      return active && active->name() == c.scene && GameManager::instance.get() != gm;
    };
    ASSERT_TRUE(RunUntil(shown, 10));
    EXPECT_GE(run->gameTime() - pressedAt, 5.0);
    EXPECT_LT(run->gameTime() - pressedAt, 5.0 + 3.0 / 60);
    if (std::string(c.scene) == "GamePlay") {
      EXPECT_EQ(GameManager::instance->currentLevel, c.level);
    }
    EXPECT_TRUE(errors.entries().empty());
  }
}

TEST_F(SessionRide, OffroadLevelsGetFiveMinutesTheirWeatherAndTheObjectiveBeforeTheCountdown) {
  struct Case {
    int level;
    bool dust, rain, snow;
  };
  for (const Case& c : {Case{1, true, false, false}, Case{2, false, true, false}}) {
    SCOPED_TRACE(c.level);
    Open(GameMode::Offroad, c.level, "0:forward", /*pressOk=*/false);
    ASSERT_TRUE(RunUntil(
        [&] { return GameManager::instance && Shown(GameManager::instance->taskUpdater); }, 30));
    GameManager& gm = Manager();
    EXPECT_EQ(gm.timeLeft, 300);
    EXPECT_EQ(Shown(gm.dustParticle), c.dust);
    EXPECT_EQ(Shown(gm.rainParticle1), c.rain);
    EXPECT_EQ(Shown(gm.windParticle1), c.rain);
    EXPECT_EQ(Shown(gm.snowParticle1), c.snow);
    EXPECT_FALSE(gm.GamePlayLight->enabled());
    EXPECT_TRUE(gm.bicycleObj->GetComponent<Rigidbody>()->isKinematic());
    // Typed four frames a character, after half a second; OK comes 4 s after typing starts.
    run->RunSeconds(0.5 + 10.0 / 60);
    EXPECT_TRUE(gm.textToWrote.starts_with(gm.writeText->text));
    EXPECT_GE(gm.writeText->text.size(), 1u);
    EXPECT_LE(gm.writeText->text.size(), 4u);
    ASSERT_TRUE(RunUntil([&] { return Shown(gm.okButton); }, 5));
    // Nothing counts down while the objective is up.
    run->RunSeconds(8);
    EXPECT_FALSE(Shown(gm.countDownDisplay));
    EXPECT_FALSE(Shown(gm.gameplayPanel));
    gm.ObjectiveButton();
    EXPECT_FALSE(Shown(gm.taskUpdater));
    EXPECT_TRUE(Shown(gm.countDownDisplay));
    run->RunSeconds(7.1);
    EXPECT_TRUE(Shown(gm.gameplayPanel));
    EXPECT_FALSE(gm.bicycleObj->GetComponent<Rigidbody>()->isKinematic());
    // The timer's box stays away while the countdown's "GO" stands where it would be (it has
    // nothing to show before the timer starts), and comes back with the timer.
    GameObject* timerBox = gm.timerText->transform()->parent()->gameObject();
    EXPECT_TRUE(Shown(gm.countDownDisplay));
    EXPECT_FALSE(timerBox->activeInHierarchy());
    run->RunSeconds(1);
    EXPECT_FALSE(Shown(gm.countDownDisplay));
    EXPECT_TRUE(timerBox->activeInHierarchy());
  }
}

TEST_F(SessionRide, FreeRideHidesTheHealthAndNitroBars) {
  Open(GameMode::Free, 0);
  ASSERT_TRUE(RunUntil([&] { return Riding(); }, 30));
  GameManager& gm = Manager();
  EXPECT_FALSE(Shown(gm.healthBar));
  EXPECT_FALSE(gm.nitroBar->gameObject()->activeInHierarchy());
  EXPECT_FALSE(Shown(gm.taskUpdater));
  EXPECT_FLOAT_EQ(gm.bikeCamera->distance, -3);
  EXPECT_FLOAT_EQ(gm.bikeCamera->height, 1.75f);
}

TEST_F(SessionRide, ARaceWithoutComputerRidersRunsThePlayerAloneWithTheLapTriggersOn) {
  // Level 1 from a copy of the content whose recipe lists no computer riders.
  test::TempContent content;
  CopyTheContentInto(content);
  const auto recipe = content.root() / "levels" / "Level1.json";
  nlohmann::json level = nlohmann::json::parse(std::ifstream(recipe));
  level["track"]["riders"] = nlohmann::json::array();
  std::ofstream(recipe) << level.dump(1);
  Open(GameMode::OffroadRacing, 1);
  ASSERT_TRUE(RunUntil([&] { return Riding(); }, 40));
  GameManager& gm = Manager();
  ASSERT_TRUE(gm.trackInfo);
  EXPECT_TRUE(gm.levelInfo->aiBicyclesNames.empty());
  EXPECT_TRUE(gm.aiVehicles.empty());
  ASSERT_TRUE(gm.trackInfo->lapCheckPoints);
  EXPECT_TRUE(gm.trackInfo->lapCheckPoints->activeInHierarchy());
  run->RunSeconds(3);
  EXPECT_GT(run->Sample().speed, 1.0f);
  run.reset();  // before its content goes
}

// A level that cannot be built does not leave the player on the loading screen: the loader says
// why, and HOME (by keyboard: the second button) goes back to the main menu.
TEST_F(SessionRide, ALevelThatFailsToLoadSaysWhyAndHomeLeavesForTheMainMenu) {
  test::TempContent content;
  CopyTheContentInto(content);
  std::ofstream(content.root() / "levels" / "Level1.json")
      << "{\"kind\": \"offroad\", \"levelTime\": ";
  LogCapture errors(LogLevel::Error);
  Open(GameMode::Offroad, 1, "0:none");
  ASSERT_TRUE(RunUntil([&] { return GameManager::instance != nullptr; }, 10));
  GameManager* gm = &Manager();
  ASSERT_TRUE(gm->assetsLoader);
  ASSERT_TRUE(RunUntil([&] { return Shown(gm->assetsLoader->errorPanel); }, 30));
  EXPECT_NE(gm->assetsLoader->errorText->text.find("Level1"), std::string::npos)
      << gm->assetsLoader->errorText->text;
  EXPECT_FALSE(Riding());

  PressHomeOnTheErrorPanel();
  ASSERT_TRUE(RunUntil(MainMenuIsUp, 60));
  EXPECT_FALSE(errors.entries().empty());  // the failed build is in the log too
  run.reset();                             // before its content goes
}

// HOME from the pause panel while the menu scene is broken: the loader says why, and once the file
// is mended, HOME on its panel loads the menu (the failed loader takes the new load).
TEST_F(SessionRide, HomeAfterAFailedLoadLoadsAgain) {
  test::TempContent content;
  CopyTheContentInto(content);
  const auto menu = content.root() / "scenes" / "MainMenu.json";
  std::filesystem::rename(menu, content.root() / "MainMenu.json.kept");
  Open(GameMode::Stunts, 0, "0:none");
  ASSERT_TRUE(RunUntil([&] { return Riding(); }, 30));
  GameManager* gm = &Manager();
  LogCapture errors(LogLevel::Error);
  gm->Home();
  ASSERT_TRUE(RunUntil([&] { return Shown(gm->sceneLoader->errorPanel); }, 30));
  EXPECT_NE(gm->sceneLoader->errorText->text.find("MainMenu"), std::string::npos);
  std::filesystem::rename(content.root() / "MainMenu.json.kept", menu);
  PressHomeOnTheErrorPanel();
  ASSERT_TRUE(RunUntil(MainMenuIsUp, 60));
  run.reset();  // before its content goes
}

// A stored level or bicycle that the scene does not list is named in the log; the scene stays up
// without a bicycle instead of reading past its lists.
TEST_F(SessionRide, AStoredLevelOrBicycleTheSceneDoesNotListIsReported) {
  struct Case {
    int level, bicycle;
    const char* says;
  };
  for (const Case& c :
       {Case{30, 0, "stunt level 30 is not in levelNames"}, Case{0, 9, "there is no bicycle 9"}}) {
    SCOPED_TRACE(c.says);
    LogCapture errors(LogLevel::Error);
    std::string error;
    auto script = SessionScript::Parse("0:forward", error);
    run.reset();
    run = std::make_unique<LevelRun>();
    ASSERT_TRUE(run->Open(static_cast<int>(GameMode::Stunts), c.level, c.bicycle, *script, error))
        << error;
    ASSERT_TRUE(RunUntil([&] { return GameManager::instance != nullptr; }, 10));
    run->RunSeconds(10);
    EXPECT_FALSE(Manager().bicycleObj);
    ASSERT_FALSE(errors.entries().empty());
    EXPECT_NE(errors.entries()[0].text.find(c.says), std::string::npos) << errors.entries()[0].text;
  }
}

}  // namespace
