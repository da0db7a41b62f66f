/*
 * Sets up a gameplay scene from the stored mode, level and bicycle, and spawns the riders. In
 * Stunts and Free, Awake builds the level from a template, spawns the bicycle at once and queues
 * PostAwake, which starts the countdown. In the two off-road modes Awake only requests an additive
 * level scene; PostEnvironmentLoading does the spawning once it is handed that scene's LevelInfo,
 * and the countdown then waits for ObjectiveButton. The two routes share levelInfo, tempPos,
 * bicycleObj and timeLeft, which the countdown, timer and outcome code read later.
 */
#include "gameplay/GameManager.h"

#include <string>

#include "core/Data_Container.h"
#include "core/DatabaseManager.h"
#include "core/MainThreadDispatcher.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/GameRules.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/SessionCalls.h"
#include "gameplay/TrackInfo.h"
#include "gameplay/racing/PositionManager.h"
#include "gameplay/racing/VehicleInfo.h"
#include "menus/SceneLoader.h"
#include "riding/MobileButtonHandler.h"
#include "riding/MobileControls.h"
#include "riding/WorldBound.h"
#include "riding/ai/AIDriver.h"
#include "riding/ai/AIPath.h"
#include "riding/camera/BicycleCamera.h"

namespace spokes {

using SessionCalls::Play;
using SessionCalls::SetActive;

namespace {
// Background music volume that Start sets; CountDownSound replaces it when the spoken countdown is
// over.
constexpr float kMusicWhileRiding = 0.02f;

// A bicycle that starts while a gameplay scene runs takes that scene's four riding buttons.
bool HandOutSessionButtons(MobileControls& controls) {
  // Without a manager the controls are left untouched and the caller is told so by false.
  GameManager* manager = GameManager::instance.get();
  if (!manager) return false;
  controls.forward = manager->forward;
  controls.backward = manager->backward;
  controls.right = manager->right;
  controls.left = manager->left;
  return true;
}
}  // namespace

// Hands the visitor the scene configuration, the base class's fields first. Each string is the key
// that goes with its member, so odd spellings such as confettiPatricle belong to the key and
// cannot be changed on one side only. Ride state such as timeLeft or bicycleObj is not visited;
// colonText, the separator in the timer text, is.
void GameManager::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("bicycles", bicycles);
  v.Field("lifes", lifes);
  v.Field("pausePanel", pausePanel);
  v.Field("gameplayPanel", gameplayPanel);
  v.Field("missionCompletePanel", missionCompletePanel);
  v.Field("missionFailPanel", missionFailPanel);
  v.Field("sceneLoader", sceneLoader);
  v.Field("assetsLoader", assetsLoader);
  v.Field("healthBar", healthBar);
  v.Field("freeModePrefab", freeModePrefab);
  v.Field("countDownDisplay", countDownDisplay);
  v.Field("dustParticle", dustParticle);
  v.Field("rainParticle1", rainParticle1);
  v.Field("windParticle1", windParticle1);
  v.Field("snowParticle1", snowParticle1);
  v.Field("GamePlayLight", GamePlayLight);
  v.Field("wrongWayText", wrongWayText);
  v.Field("taskUpdater", taskUpdater);
  v.Field("okButton", okButton);
  v.Field("freeModePos", freeModePos);
  v.Field("levelsModePos", levelsModePos);
  v.Field("balloonWaypoints", balloonWaypoints);
  v.Field("bicycleCamera", bicycleCamera);
  v.Field("psCoins", psCoins);
  v.Field("confettiPatricle", confettiPatricle);
  v.Field("positionManager", positionManager);
  v.Field("forward", forward);
  v.Field("backward", backward);
  v.Field("right", right);
  v.Field("left", left);
  v.Field("coinsEarnedText", coinsEarnedText);
  v.Field("levelNoTextFail", levelNoTextFail);
  v.Field("levelNoTextComplete", levelNoTextComplete);
  v.Field("writeText", writeText);
  v.Field("timerText", timerText);
  v.Field("nitroBar", nitroBar);
  v.Field("three", three);
  v.Field("two", two);
  v.Field("one", one);
  v.Field("Go", Go);
  v.Field("levelNames", levelNames);
  v.Field("textToWrote", textToWrote);
  v.Field("colonText", colonText);
}

// ---- scene set-up ------------------------------------------------------------------------

void GameManager::Awake() {
  // The instance and the button hook are in place before the switch below, because BuildLevel may
  // spawn a bicycle during Awake, and HandOutSessionButtons finds its buttons through the
  // instance. The time scale is put back to 1 since Pause sets it to 0.
  instance = this;
  Time::SetTimeScale(1);
  MobileControls::fromSession = HandOutSessionButtons;

  // The choice comes from the DatabaseManager when there is one, otherwise straight from the
  // preference keys. These are copies: a later change of the stored values does not alter the ride
  // in progress.
  DatabaseManager* progress = DatabaseManager::instance.get();
  currentMode = progress ? progress->GetCurrentMode() : PrefKeys::kMode.Get();
  currentLevel = progress ? progress->GetCurrentLevel() : PrefKeys::kCurrentLevel.Get();
  currentVehicle = progress ? progress->GetCurrentVehicle() : PrefKeys::kCurrentVehicle.Get();

  const bool offroad = GameRules::IsOffroad(currentMode);
  if (offroad && GamePlayLight) GamePlayLight->SetEnabled(false);
  // The balance before the ride, which MissionComplete subtracts to get the coins earned.
  if (Data_Container* wallet = Data_Container::Instance()) startCoins = wallet->Coins();
  // Must be settled before the switch, which frames this camera and starts CameraDelay on it. The
  // configured camera is the fallback when the search finds none.
  bikeCamera = FindObjectOfType<BicycleCamera>();
  if (!bikeCamera) bikeCamera = bicycleCamera;

  switch (static_cast<GameMode>(currentMode)) {
    case GameMode::Stunts:
      if (bikeCamera) {
        bikeCamera->stuntCamera = true;
        bikeCamera->distance = 5;
        bikeCamera->height = 2.5f;
      }
      // tempPos has to be set first, since BuildLevel spawns the bicycle there. The level's time
      // is read only on success: after a failure levelInfo would still be null.
      tempPos = levelsModePos;
      if (BuildLevel(StuntLevelTemplate())) timeLeft = levelInfo->levelTime;
      break;
    case GameMode::Free:
      if (bikeCamera) {
        bikeCamera->distance = -3;
        bikeCamera->height = 1.75f;
      }
      tempPos = freeModePos;
      if (BuildLevel(freeModePrefab.get())) timeLeft = levelInfo->levelTime;
      SetActive(healthBar, false);
      if (nitroBar && nitroBar->transform()->parent())
        nitroBar->transform()->parent()->gameObject()->SetActive(false);
      break;
    case GameMode::Offroad:
    case GameMode::OffroadRacing:
      StartCoroutine(CameraDelay(), "CameraDelay");
      if (bikeCamera) {
        bikeCamera->stuntCamera = false;
        bikeCamera->distance = 4;
        bikeCamera->height = 2.5f;
      }
      // There is no LevelInfo yet at this point, so no bicycle is spawned and timeLeft stays 0
      // until PostEnvironmentLoading.
      LoadOffroadLevel();
      SwitchWeather(currentLevel);
      break;
    default:
      break;  // a value that is no mode sets nothing up (test fixtures rely on it)
  }
  // The queued call holds a Ref and tests it, because the manager may be gone by the time the call
  // runs.
  MainThreadDispatcher::Enqueue([self = Ref<GameManager>(this)] {
    if (self) self->PostAwake();
  });
}

void GameManager::Start() {
  if (SoundManager* sound = SoundManager::instance.get(); sound && sound->bgAudioSource)
    sound->bgAudioSource->volume = kMusicWhileRiding;
  // The panel stays hidden until CountDownRelease shows it along with freeing the bicycle.
  SetActive(gameplayPanel, false);
  SendGameAnalyticsEvent(ProgressionStatus::Start);
}

// Clears the instance only if it is still this object; otherwise a manager that has already taken
// over would be wiped out by the old one's destruction.
void GameManager::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

// Returns the loaded template, not an instance, or null after logging why. With 25 names, levels 0
// to 24 pass the range check and 25 is refused.
GameObject* GameManager::StuntLevelTemplate() const {
  if (currentLevel < 0 || currentLevel >= static_cast<int>(levelNames.size())) {
    Log::Error("GameManager: stunt level {} is not in levelNames ({} levels)", currentLevel,
               levelNames.size());
    return nullptr;
  }
  GameObject* level = Resources::Load(levelNames[currentLevel]);
  if (!level)
    Log::Error("GameManager: stunt level {} ('{}') cannot be loaded: {}", currentLevel,
               levelNames[currentLevel], Resources::LastError());
  return level;
}

// True means that levelInfo is set and may be read. It does not promise a bicycle: SpawnBicycle
// logs its own failures and returns nothing.
bool GameManager::BuildLevel(GameObject* levelTemplate) {
  if (!levelTemplate) return false;
  GameObject* level = Instantiate(levelTemplate);
  LevelInfo* info = level ? level->GetComponentInChildren<LevelInfo>(true) : nullptr;
  if (!info) {
    Log::Error("GameManager: level '{}' has no LevelInfo", levelTemplate->name);
    return false;
  }
  levelInfo = info;
  SpawnBicycle(tempPos);
  return true;
}

void GameManager::LoadOffroadLevel() {
  // Level 3 gives the scene name "Level3"; the number is used as stored, with no offset.
  const std::string scene = "Level" + std::to_string(currentLevel);
  if (!assetsLoader) {
    Log::Error("GameManager: no assetsLoader to add the scene '{}' with", scene);
    return;
  }
  assetsLoader->sceneName_s = scene;
  assetsLoader->gameObject()->SetActive(true);
  assetsLoader->LoadScene(scene, LoadSceneMode::Additive);
}

// Sets all four effects on each call, so those that do not belong to the weather are switched off
// too. Rain and wind share one case and come together.
void GameManager::SwitchWeather(int levelNumber) {
  const GameRules::Weather w = GameRules::WeatherFor(levelNumber);
  SetActive(dustParticle, w == GameRules::Weather::Dust);
  SetActive(rainParticle1, w == GameRules::Weather::RainAndWind);
  SetActive(windParticle1, w == GameRules::Weather::RainAndWind);
  SetActive(snowParticle1, w == GameRules::Weather::Snow);
}

// A missing start point or an index outside the list ends in a log entry and no bicycle, which is
// why other methods test bicycleObj before they use it.
void GameManager::SpawnBicycle(Transform* at) {
  if (!at) {
    Log::Error("GameManager: no start point to spawn the bicycle at");
    return;
  }
  if (currentVehicle < 0 || currentVehicle >= static_cast<int>(bicycles.size()) ||
      !bicycles[currentVehicle]) {
    Log::Error("GameManager: there is no bicycle {} ({} in the list)", currentVehicle,
               bicycles.size());
    return;
  }
  bicycleObj = Instantiate(bicycles[currentVehicle].get(), at->position(), at->rotation());
  if (bicycleObj && bikeCamera) bikeCamera->target = bicycleObj->transform();
  // A bicycle that leaves the ground for good (off the edge, or through it) comes back on the
  // course instead of falling for the rest of the ride.
  WorldBound* bound = WorldBound::Find();
  BicycleController* controller =
      bicycleObj ? bicycleObj->GetComponent<BicycleController>() : nullptr;
  if (bound && controller) bound->Watch(*controller);
}

// The off-road modes are left out: their countdown starts from ObjectiveButton, after the level
// scene is in and the objective has been shown.
void GameManager::PostAwake() {
  if (currentMode == static_cast<int>(GameMode::Free) ||
      currentMode == static_cast<int>(GameMode::Stunts))
    StartCountDown();
}

// ---- the off-road set-up, once the level scene is in ---------------------------------------

void GameManager::PostEnvironmentLoading(LevelInfo* _levelInfo, TrackInfo* _trackInfo) {
  if (!_levelInfo) {
    Log::Error("GameManager: the level scene has no LevelInfo; the ride cannot start");
    return;
  }
  // The order matters: SpawnBicycle needs the start point from levelInfo, and TextWrite further
  // down freezes the bicycle, so it must exist by then.
  levelInfo = _levelInfo;
  tempPos = levelInfo->startPos;
  SpawnBicycle(tempPos);
  // The level says what its ride is about, in its own words for each mode.
  const bool race = currentMode == static_cast<int>(GameMode::OffroadRacing);
  if (const std::string& own = race ? levelInfo->raceObjective : levelInfo->objective; !own.empty())
    textToWrote = own;
  TextWrite();
  if (race) {
    trackInfo = _trackInfo;
    if (bikeCamera) bikeCamera->PostStart();
    if (trackInfo) SetActive(trackInfo->lapCheckPoints, true);
    // The player is registered before the computer riders and so comes first in the standings
    // list. The standings object is switched on last, when the list is filled.
    RegisterRider(bicycleObj.get());
    SpawnComputerRiders();
    if (trackInfo)
      for (const Ref<GameObject>& path : trackInfo->aIPaths) SetActive(path, true);
    if (positionManager) positionManager->gameObject()->SetActive(true);
  } else if (bikeCamera) {
    // Off-road calls the camera's set-up by name, every other mode through its start entry;
    // both run the same body.
    bikeCamera->PostStart();
  }
  // Off-road rides take the common limit, not the level's own levelTime as the other modes do.
  timeLeft = GameRules::kOffroadTimeLimit;
}

void GameManager::SpawnComputerRiders() {
  const LevelInfo& level = *levelInfo;
  const size_t riders = level.aiBicyclesNames.size();
  // One slot per name in the level's list, so that slot i belongs to rider i even when a rider is
  // skipped. If the second of three has no start position, aiVehicles ends as driver, null,
  // driver, while aiBicycles holds just two bicycles. Do not use one list's index in the other.
  aiVehicles.assign(riders, nullptr);
  for (size_t i = 0; i < riders; ++i) {
    const std::string& name = level.aiBicyclesNames[i];
    Transform* at =
        i < level.aiBicyclesPositions.size() ? level.aiBicyclesPositions[i].get() : nullptr;
    if (!at) {
      Log::Error(
          "GameManager: computer rider {} ('{}') has no start position in aiBicyclesPositions", i,
          name);
      continue;
    }
    GameObject* original = Resources::Load(name);
    if (!original) {
      Log::Error("GameManager: computer rider {} ('{}') cannot be loaded: {}", i, name,
                 Resources::LastError());
      continue;
    }
    aiBike = Instantiate(original, at->position(), at->rotation());
    aiBicycles.push_back(aiBike);
    // vehicleNo is the place in the level's list, not the spawn count: in that example the third
    // rider gets 2.
    if (VehicleInfo* standing = RegisterRider(aiBike.get()))
      standing->vehicleNo = static_cast<int>(i);
    StartComputerRiderDisabled(i);
  }
  // Runs after the loop so that it reaches the bodies of all riders spawned; CountDownRelease
  // undoes it.
  HoldComputerRiders(true);
}

// The rider's driver heads for the first node of its own path once the countdown lets it go.
void GameManager::StartComputerRiderDisabled(size_t i) {
  if (!aiBike) return;
  AIDriver* driver = aiBike->GetComponent<AIDriver>();
  if (!driver) {
    Log::Error("GameManager: computer rider {} ('{}') has no AIDriver", i, aiBike->name);
    return;
  }
  // The path shares the rider's index, and each step is tested: there may be no TrackInfo, fewer
  // paths than riders, or an empty entry.
  const bool hasPath = trackInfo && i < trackInfo->aIPaths.size() && trackInfo->aIPaths[i];
  AIPath* path = hasPath ? trackInfo->aIPaths[i]->GetComponent<AIPath>() : nullptr;
  if (path)
    driver->SetNextNode(path->firstNode);
  else
    Log::Error("GameManager: computer rider {} has no path in the level's aIPaths", i);
  // Switched off until CountDownRelease enables the drivers stored in aiVehicles. A rider without
  // a path is stored as well.
  driver->SetEnabled(false);
  aiVehicles[i] = driver;
}

}  // namespace spokes

// The quoted names are what a call by name has to match, so renaming a C++ method must leave its
// string alone or change the callers too.
SPOKES_REGISTER_COMPONENT(spokes::GameManager, [](spokes::TypeBuilder<spokes::GameManager>& t) {
  using G = spokes::GameManager;
  t.Method("PostAwake", &G::PostAwake);
  t.Method("TextWrite", &G::TextWrite);
  t.Method("ObjectiveButton", &G::ObjectiveButton);
  t.Method("Pause", &G::Pause);
  t.Method("Resume", &G::Resume);
  t.Method("MissionComplete", &G::MissionComplete);
  t.Method("MissionFail", &G::MissionFail);
  t.Method("Next", &G::Next);
  t.Method("Restart", &G::Restart);
  t.Method("Home", &G::Home);
  t.Method("RateUs", &G::RateUs);
  t.Method("Reset", &G::Reset);
  t.Method("ShowRewardedAd", &G::ShowRewardedAd);
});
