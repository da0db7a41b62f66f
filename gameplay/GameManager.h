#pragma once
// GameManager: the controller of the "GamePlay" scene. When the scene is created it reads the
// chosen mode, level and bicycle, builds the level, spawns the bicycle at the level's start and
// frames the chase camera for the mode; it runs the start of a ride (objective, countdown,
// release, timer), pauses and resumes it, ends it exactly once (completion or failure) and
// handles the buttons of the pause and end panels.
//
// The class is split by responsibility:
//   GameManager.cpp           fields, registration, scene set-up per mode, the off-road set-up
//   GameManagerRace.cpp       the riders of a race: their standings and holding them at the start
//   GameManagerStart.cpp      objective typing, countdown, timer, pause and resume, camera delay
//   GameManagerOutcome.cpp    completion, failure, the panel buttons, progression events
// and the pure rules it follows (weather, unlock, labels, timer text) are in GameRules.h.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class SceneLoader;
class BicycleCamera;
class MobileButtonHandler;
class ParticleSystem;
class Light;
class Text;
class Image;
class LevelInfo;
class TrackInfo;
class PositionManager;
class VehicleInfo;

// The state a progression event reports.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

class GameManager : public Behaviour {
  SPOKES_COMPONENT(GameManager)
 public:
  // ---- scene configuration ----
  std::vector<Ref<GameObject>> bicycles;  // bicycle templates, by the stored bicycle index
  std::vector<Ref<GameObject>> lifes;     // the three life indicators, hidden one per hazard
  Ref<GameObject> pausePanel, gameplayPanel, missionCompletePanel, missionFailPanel;
  Ref<SceneLoader> sceneLoader;    // leaves the scene (next, restart, home)
  Ref<SceneLoader> assetsLoader;   // adds an off-road level scene; must not load by itself
  Ref<GameObject> healthBar;       // hidden in Free
  Ref<GameObject> freeModePrefab;  // the free-ride level template
  Ref<GameObject> countDownDisplay;
  Ref<GameObject> dustParticle, rainParticle1, windParticle1, snowParticle1;
  Ref<Light> GamePlayLight;      // switched off in the off-road modes (their scenes bring a sun)
  Ref<GameObject> wrongWayText;  // shown by the race standings
  Ref<GameObject> taskUpdater;   // the objective panel
  Ref<GameObject> okButton;      // the objective panel's OK, shown 4 s after typing starts
  Ref<Transform> freeModePos, levelsModePos;  // start points of the free-ride and stunt levels
  Ref<Transform> balloonWaypoints;            // parent of the hot-air balloon's waypoints
  Ref<BicycleCamera> bicycleCamera;           // the chase camera
  Ref<ParticleSystem> psCoins, confettiPatricle;
  Ref<PositionManager> positionManager;  // the race standings, switched on in OffroadRacing
  Ref<MobileButtonHandler> forward, backward, right, left;  // read by the bicycle's input
  Ref<Text> coinsEarnedText, levelNoTextFail, levelNoTextComplete;
  Ref<Text> writeText;  // the objective is typed into it
  Ref<Text> timerText;
  Ref<Image> nitroBar;                             // its parent object is hidden in Free
  std::shared_ptr<AudioClip> three, two, one, Go;  // the countdown voice, in this order
  std::vector<std::string> levelNames;  // stunt level templates, by stunt level number (0..24)
  std::string textToWrote;              // the objective typed at the start of off-road levels

  // ---- state of the ride ----
  static inline Ref<GameManager> instance;  // the controller of the running gameplay scene
  int currentMode = 0, currentLevel = 0, currentVehicle = 0;  // copies taken when created
  int startCoins = 0;                                         // the balance when the scene started
  int coinsEarned = 0;  // the balance at completion minus startCoins
  bool isGameOver = false;
  bool isEnvironmentLoaded = false;
  Ref<GameObject> bicycleObj;  // the spawned bicycle
  Ref<Transform> tempPos;      // the start point the bicycle was spawned at
  Ref<LevelInfo> levelInfo;
  Ref<TrackInfo> trackInfo;
  Ref<BicycleCamera> bikeCamera;            // the chase camera as found in the scene
  Ref<GameObject> aiBike;                   // the computer rider spawned last
  std::vector<Ref<Component>> aiVehicles;   // one AI-driving component per computer rider
  std::vector<Ref<GameObject>> aiBicycles;  // the computer riders, in spawn order
  CoroutineHandle writeTextCoroutine, timerCoroutine;
  int timeLeft = 0;  // seconds
  std::string colonText = " : ";
  WaitForSeconds waitOneSec{1};
  Vector3 velocity{0, 0, 0};  // the bicycle's velocity saved on pause
  float resetTime = 0;        // game time of the last accepted reset

  // How the ride ended, for the level report and tests; set once, with isGameOver.
  enum class Outcome { None, Complete, Fail };
  Outcome outcome = Outcome::None;
  int failReason = -1;

  // The services the ride reports to, set by their subsystems when they run; empty, the ride
  // sends no progression events and shows no rewarded video.
  static inline std::function<void(ProgressionStatus, const std::string& modeName, int level)>
      analyticsController;
  static inline std::function<void()> rewardedAdPolicy;

  // ---- the start of a ride ----
  void Awake() override;  // scene set-up per mode
  void Start() override;  // music down, gameplay panel hidden, start event
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;
  void PostAwake();  // starts the countdown in Free and Stunts
  void PostEnvironmentLoading(LevelInfo* _levelInfo, TrackInfo* _trackInfo);  // off-road set-up
  void TextWrite();        // types the objective and freezes the bicycle
  void ObjectiveButton();  // OK on the objective panel: hides it, starts the countdown
  void Pause();
  void Resume();

  // ---- the end of a ride and the panel buttons ----
  void MissionComplete();
  void MissionFail(int reason);  // 0 hazards, 1 the timer, 2 a computer rider won
  void Next();
  void Restart();
  void Home();
  void RateUs();
  void Reset();  // back to the last checkpoint, at most once every 3 s
  void ShowRewardedAd(int rewardedAdId);
  void SendGameAnalyticsEvent(ProgressionStatus status);

 private:
  GameObject* StuntLevelTemplate() const;      // levelNames[currentLevel], loaded
  bool BuildLevel(GameObject* levelTemplate);  // instantiates it, takes its LevelInfo, spawns
  void LoadOffroadLevel();                     // adds "Level<N>" through assetsLoader
  void SpawnBicycle(Transform* at);
  void SpawnComputerRiders();
  VehicleInfo* RegisterRider(GameObject* bicycle);  // switched on and added to the standings
  void HoldComputerRiders(bool hold);  // their bodies kinematic until the countdown's 8-s mark
  void StartComputerRiderDisabled(size_t i);  // aiBike's driver: its path, switched off
  void SwitchWeather(int levelNumber);
  void StartCountDown();
  void SetBicycleKinematic(bool kinematic);
  void LoadScene(const std::string& name);  // through sceneLoader
  void PlayClick();
  Routine TypeObjective();
  Routine ShowOkButton();
  Routine CountDownSound();
  Routine CountDownRelease();
  Routine Timer();
  Routine CameraDelay();
  Routine CompletionSequence();
  Routine FailSequence();
};

}  // namespace spokes
