#include "gameplay/LevelRun.h"

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/SessionScriptPlayer.h"
#include "gameplay/racing/PositionManager.h"
#include "gameplay/racing/VehicleInfo.h"
#include "menus/SceneLoader.h"
#include "riding/ai/AIDriver.h"
#include "riding/ai/AIPath.h"
#include "riding/ai/BicycleAutopilot.h"

namespace spokes {

namespace {
constexpr const char* kFirstScene = "Splash";
constexpr const char* kLoadingPanel = "UI/LoadingPanel";

bool Shown(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
}

// The first node of the level's racing line (every level carries one, switched off).
Transform* RacingLineStart() {
  for (AIPath* path : FindObjectsOfType<AIPath>(true))
    if (path->gameObject()->name == "RacingLine") return path->firstNode.get();
  return nullptr;
}

// The player's place in the standings as they stand now (they rank once a frame, a frame late):
// one more than the riders ahead of the player. None without standings or a player in them.
std::optional<int> PlayerPlace() {
  PositionManager* standings = PositionManager::instance.get();
  if (!standings || !standings->gameObject()->activeInHierarchy()) return std::nullopt;
  auto progressOf = [](const VehicleInfo& v) {
    return PositionManager::Progress(v.lapNo, v.triggerCount, v.distanceToNextTrigger);
  };
  const VehicleInfo* player = nullptr;
  for (const BicyclePos& entry : standings->listOfBicycles)
    if (entry.vehicleInfo && entry.vehicleInfo->isPlayerCar) player = entry.vehicleInfo.get();
  if (!player) return std::nullopt;
  int place = 1;
  for (const BicyclePos& entry : standings->listOfBicycles)
    if (entry.vehicleInfo && entry.vehicleInfo.get() != player &&
        progressOf(*entry.vehicleInfo) > progressOf(*player))
      ++place;
  return place;
}
}  // namespace

// ---- the run ---------------------------------------------------------------------------------

LevelRun::LevelRun() : engine_(std::make_unique<Engine>()) {
  engine_->AddSystem(std::make_unique<InputSystem>());
  AddGameSystems(*engine_, {.waitForParsing = true});
}

LevelRun::~LevelRun() {
  engine_->DestroyAll();
  Time::SetTimeScale(1);
}

bool OpenGamePlay(int mode, int level, int bicycle, std::string& error) {
  PrefKeys::kMode.Set(mode);
  PrefKeys::kCurrentLevel.Set(level);
  PrefKeys::kCurrentVehicle.Set(bicycle);
  // A level opened straight from the start takes over from the splash's own loader, which would
  // otherwise bring in the main menu over the ride.
  for (SceneLoader* other : FindObjectsOfType<SceneLoader>()) other->gameObject()->SetActive(false);
  GameObject* panel = Resources::Load(kLoadingPanel);
  GameObject* copy = panel ? Instantiate(panel) : nullptr;
  SceneLoader* loader = copy ? copy->GetComponent<SceneLoader>() : nullptr;
  if (!loader) {
    error = "the loading panel '" + std::string(kLoadingPanel) +
            "' cannot be opened: " + Resources::LastError();
    return false;
  }
  loader->LoadScene("GamePlay");
  return true;
}

bool LevelRun::Open(int mode, int level, int bicycle, SessionScript script, std::string& error) {
  mode_ = mode;
  if (!SceneManager::LoadScene(kFirstScene)) {
    error = SceneManager::LastError();
    return false;
  }
  if (!OpenGamePlay(mode, level, bicycle, error)) return false;
  GameObject* scripted = GameObject::Create("SessionScript");
  auto* player = scripted->AddComponent<SessionScriptPlayer>();
  player->script = std::move(script);
  player->pressesOk = pressesOk_;
  player_ = player;
  openedAt_ = engine_->time().unscaledTime;
  openedAtGame_ = engine_->time().time;
  return true;
}

double LevelRun::sinceOpen() const {
  return engine_->time().unscaledTime - openedAt_;
}
double LevelRun::gameTime() const {
  return engine_->time().time - openedAtGame_;
}

void LevelRun::Frame() {
  engine_->Frame(kFrameDuration);
  if (GameManager* gm = manager(); gm && gm->isGameOver && endedAt_ < 0) {
    endedAt_ = gameTime();
    place_ = PlayerPlace();
  }
  if (autopilot_) DriveAutopilot();
}

void LevelRun::DriveAutopilot() {
  GameManager* gm = manager();
  if (!gm || !gm->bicycleObj) return;
  if (!driver_) {
    Transform* start = RacingLineStart();
    if (!start) return;
    GameObject* bicycle = gm->bicycleObj.get();
    bicycle->AddComponent<BicycleAutopilot>();
    AIDriver* driver = bicycle->AddComponent<AIDriver>();
    driver->SetEnabled(false);
    driver->SetNextNode(start);
    driver_ = driver;
  }
  const bool riding = Shown(gm->gameplayPanel) && !gm->isGameOver && !Shown(gm->pausePanel);
  if (riding && releasedAt_ < 0) releasedAt_ = gameTime();
  if (driver_->enabled() != riding) driver_->SetEnabled(riding);
}

void LevelRun::RunSeconds(double seconds) {
  const double until = sinceOpen() + seconds;
  while (sinceOpen() + 1e-9 < until) Frame();
}

LevelSample LevelRun::Sample() const {
  LevelSample s;
  s.time = gameTime();
  if (Data_Container* wallet = Data_Container::Instance()) s.coins = wallet->Coins();
  GameManager* gm = manager();
  if (!gm) {
    s.state = "loading";
    return s;
  }
  s.timeLeft = gm->timeLeft;
  for (const Ref<GameObject>& life : gm->lifes) s.lives += life && life->activeSelf() ? 1 : 0;
  if (gm->bicycleObj) {
    s.position = gm->bicycleObj->transform()->position();
    if (auto* body = gm->bicycleObj->GetComponent<Rigidbody>())
      s.speed = glm::length(body->velocity());
  }
  if (gm->isGameOver)
    s.state = "over";
  else if (Shown(gm->pausePanel))
    s.state = "paused";
  else if (Shown(gm->taskUpdater))
    s.state = "objective";
  else if (Shown(gm->gameplayPanel))
    s.state = "riding";
  else if (gm->bicycleObj)
    s.state = "countdown";
  else
    s.state = "loading";
  return s;
}

LevelOutcome LevelRun::Outcome() const {
  LevelOutcome o;
  if (const PrefKey<int>* key = PrefKeys::UnlockKeyOf(mode_)) o.unlocked = key->Get();
  GameManager* gm = manager();
  if (!gm) return o;
  if (gm->outcome == GameManager::Outcome::Complete) o.outcome = "complete";
  if (gm->outcome == GameManager::Outcome::Fail) {
    o.outcome = "fail";
    o.reason = gm->failReason;
  }
  o.coinsEarned = gm->coinsEarned;
  o.place = place_;
  if (driver_) {
    AutopilotReport a;
    a.nodesReached = driver_->nodesReached;
    a.laps = driver_->laps;
    a.recoveries = driver_->recoveries;
    if (releasedAt_ >= 0) a.ridingSeconds = (endedAt_ >= 0 ? endedAt_ : gameTime()) - releasedAt_;
    o.autopilot = a;
  }
  return o;
}

}  // namespace spokes
