/*
 * Drives a whole ride without a window: it owns an engine, opens the first scene, asks for the
 * gameplay scene and then advances in fixed frames. Open comes first, since it sets the time
 * origins that the clocks subtract. After that, Frame steps the engine, records the result once
 * the game is over and lets the autopilot act. Sample and Outcome only read the running
 * GameManager and those records, so they can be called between frames and give defaults while no
 * manager exists.
 */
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
#include "gameplay/LevelInfo.h"
#include "gameplay/SessionScriptPlayer.h"
#include "gameplay/racing/PositionManager.h"
#include "gameplay/racing/VehicleInfo.h"
#include "menus/SceneLoader.h"
#include "riding/ai/AIDriver.h"

namespace spokes {

namespace {
constexpr const char* kFirstScene = "Splash";
constexpr const char* kLoadingPanel = "UI/LoadingPanel";

bool Shown(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
}

PositionManager* RunningStandings() {
  PositionManager* standings = PositionManager::instance.get();
  return standings && standings->gameObject()->activeInHierarchy() ? standings : nullptr;
}

// A rider's place in the standings as they stand now (they rank once a frame, a frame late):
// one more than the riders ahead of it.
int PlaceOf(const PositionManager& standings, const VehicleInfo& rider) {
  // Recomputed from each rider's laps, triggers and distance instead of reading a stored rank.
  // Only strictly greater progress counts as ahead, so ties share a place: with progress 7, 7 and
  // 5 the places are 1, 1 and 3.
  auto progressOf = [](const VehicleInfo& v) {
    return PositionManager::Progress(v.lapNo, v.triggerCount, v.distanceToNextTrigger);
  };
  int place = 1;
  for (const BicyclePos& entry : standings.listOfBicycles)
    if (entry.vehicleInfo && entry.vehicleInfo.get() != &rider &&
        progressOf(*entry.vehicleInfo) > progressOf(rider))
      ++place;
  return place;
}

// The player's place; none without standings or a player in them.
std::optional<int> PlayerPlace() {
  PositionManager* standings = RunningStandings();
  if (!standings) return std::nullopt;
  for (const BicyclePos& entry : standings->listOfBicycles)
    if (entry.vehicleInfo && entry.vehicleInfo->isPlayerCar)
      return PlaceOf(*standings, *entry.vehicleInfo);
  return std::nullopt;
}
}  // namespace

// ---- the run ---------------------------------------------------------------------------------

LevelRun::LevelRun() : engine_(std::make_unique<Engine>()) {
  engine_->AddSystem(std::make_unique<InputSystem>());
  AddGameSystems(*engine_, {.waitForParsing = true});
}

LevelRun::~LevelRun() {
  // The time scale is static and outlives the engine, so it goes back to 1 once all objects are
  // gone; otherwise a later run in the same process would inherit the scale this ride left.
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
  // Kept because Outcome needs the mode to find the right unlock key.
  mode_ = mode;
  if (!SceneManager::LoadScene(kFirstScene)) {
    error = SceneManager::LastError();
    return false;
  }
  if (!OpenGamePlay(mode, level, bicycle, error)) return false;
  GameObject* scripted = GameObject::Create("SessionScript");
  auto* player = scripted->AddComponent<SessionScriptPlayer>();
  player->script = std::move(script);
  // Copied here once, so SetPressesOk has an effect only when called before Open.
  player->pressesOk = pressesOk_;
  player_ = player;
  // Two origins are kept because the clocks can drift apart: scaled game time slows or stops with
  // the time scale, while unscaled time runs on.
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
  // endedAt_ starts at -1 and doubles as the "not yet recorded" flag, so this block runs on the
  // first frame that sees the game over. The standings are copied then, because riders may go on
  // moving afterwards and change them.
  if (GameManager* gm = manager(); gm && gm->isGameOver && endedAt_ < 0) {
    endedAt_ = gameTime();
    place_ = PlayerPlace();
    riders_ = ComputerRiders();
  }
  if (autopilot_) DriveAutopilot();
}

void LevelRun::DriveAutopilot() {
  // Only the first frame on which the driver rides is noted; resuming after a pause leaves the
  // release time alone.
  if (pilot_.Drive() && releasedAt_ < 0) releasedAt_ = gameTime();
}

void LevelRun::RunSeconds(double seconds) {
  // Counts from the moment of the call: called 5 s after Open with 2, it stops at 7 s. The small
  // tolerance absorbs rounding in the summed frame times, which could otherwise cost one extra
  // frame. Unscaled time is used so that a paused ride still reaches the end.
  const double until = sinceOpen() + seconds;
  while (sinceOpen() + 1e-9 < until) Frame();
}

std::vector<ComputerRiderReport> LevelRun::ComputerRiders() const {
  std::vector<ComputerRiderReport> riders;
  GameManager* gm = manager();
  PositionManager* standings = RunningStandings();
  if (!gm) return riders;
  for (const Ref<GameObject>& bicycle : gm->aiBicycles) {
    if (!bicycle) continue;
    ComputerRiderReport r;
    r.name = bicycle->name;
    if (auto* info = bicycle->GetComponent<VehicleInfo>()) {
      const auto& names =
          gm->levelInfo ? gm->levelInfo->aiBicyclesNames : std::vector<std::string>{};
      // vehicleNo indexes the level's list of names; outside that list the object's own name
      // stays.
      if (info->vehicleNo >= 0 && static_cast<size_t>(info->vehicleNo) < names.size())
        r.name = names[static_cast<size_t>(info->vehicleNo)];  // the template, pace and all
      if (standings) r.place = PlaceOf(*standings, *info);
    }
    if (auto* driver = bicycle->GetComponent<AIDriver>()) {
      r.nodesReached = driver->nodesReached;
      r.recoveries = driver->recoveries;
    }
    riders.push_back(std::move(r));
  }
  return riders;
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
  // Counts the life icons that are switched on themselves, so hiding a parent panel does not lower
  // the number.
  for (const Ref<GameObject>& life : gm->lifes) s.lives += life && life->activeSelf() ? 1 : 0;
  if (gm->bicycleObj) {
    s.position = gm->bicycleObj->transform()->position();
    if (auto* body = gm->bicycleObj->GetComponent<Rigidbody>())
      s.speed = glm::length(body->velocity());
  }
  // The order of the tests decides when several panels are shown at once: a pause over the
  // gameplay panel reports "paused", not "riding". A bicycle with no panel shown means the
  // countdown.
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
  // Read before the manager check, so the stored unlock value is reported even when no gameplay
  // scene is running.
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
  o.computerRiders = endedAt_ >= 0 ? riders_ : ComputerRiders();
  if (AIDriver* driver = pilot_.driver()) {
    AutopilotReport a;
    a.nodesReached = driver->nodesReached;
    a.laps = driver->laps;
    a.recoveries = driver->recoveries;
    // Released at 4 s and ended at 64 s gives 60 s of riding; before the end, the current time
    // stands in for the end.
    if (releasedAt_ >= 0) a.ridingSeconds = (endedAt_ >= 0 ? endedAt_ : gameTime()) - releasedAt_;
    o.autopilot = a;
  }
  return o;
}

}  // namespace spokes
