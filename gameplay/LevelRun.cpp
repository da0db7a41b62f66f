#include "gameplay/LevelRun.h"

#include <charconv>
#include <cmath>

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
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/GameRules.h"
#include "menus/SceneLoader.h"
#include "riding/MobileButtonHandler.h"

namespace spokes {

namespace {
constexpr const char* kFirstScene = "Splash";
constexpr const char* kLoadingPanel = "UI/LoadingPanel";
constexpr int kPointerBase = 2000;  // pointer ids of the scripted presses

bool Shown(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
}

std::optional<double> ParseTime(std::string_view text) {
  double t = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), t);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(t) || t < 0)
    return std::nullopt;
  return t;
}

std::optional<int> UnlockValue(int mode) {
  switch (static_cast<GameMode>(mode)) {
    case GameMode::Stunts:
      return PrefKeys::kLevelsUnlocked.Get();
    case GameMode::Offroad:
      return PrefKeys::kLevelsUnlockedOffRoad.Get();
    case GameMode::OffroadRacing:
      return PrefKeys::kLevelsUnlockedOffRoadRacing.Get();
    default:
      return std::nullopt;
  }
}
}  // namespace

// ---- the script ------------------------------------------------------------------------------

std::optional<SessionScript> SessionScript::Parse(const std::string& text, std::string& error) {
  SessionScript script;
  std::string buttons;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(';', start);
    if (end == std::string::npos) end = text.size();
    const std::string step = text.substr(start, end - start);
    start = end + 1;
    const size_t colon = step.find(':');
    const std::string word = colon == std::string::npos ? "" : step.substr(colon + 1);
    std::optional<Action> action;
    if (word == "pause") action = Action::Pause;
    if (word == "resume") action = Action::Resume;
    if (word == "reset") action = Action::Reset;
    if (!action) {
      if (!step.empty()) buttons += (buttons.empty() ? "" : ";") + step;
      continue;
    }
    auto t = ParseTime(std::string_view(step).substr(0, colon));
    if (!t) {
      error = "step '" + step + "': the time must be a number of seconds, 0 or more";
      return std::nullopt;
    }
    if (!script.actions.empty() && *t < script.actions.back().time) {
      error = "step '" + step + "': its time comes before the step before it";
      return std::nullopt;
    }
    script.actions.push_back({*t, *action});
  }
  auto parsed = RideScript::Parse(buttons.empty() ? "0:none" : buttons, error);
  if (!parsed) return std::nullopt;
  script.buttons = std::move(*parsed);
  return script;
}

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
  script_ = std::move(script);
  if (!SceneManager::LoadScene(kFirstScene)) {
    error = SceneManager::LastError();
    return false;
  }
  if (!OpenGamePlay(mode, level, bicycle, error)) return false;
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
  const double t = sinceOpen();
  RunActions(t);
  PressButtons(t);
  PressOkWhenShown();
  engine_->Frame(kFrameDuration);
}

void LevelRun::RunSeconds(double seconds) {
  const double until = sinceOpen() + seconds;
  while (sinceOpen() + 1e-9 < until) Frame();
}

void LevelRun::RunActions(double t) {
  GameManager* gm = manager();
  while (gm && nextAction_ < script_.actions.size() && script_.actions[nextAction_].time <= t) {
    switch (script_.actions[nextAction_].action) {
      case SessionScript::Action::Pause:
        gm->Pause();
        break;
      case SessionScript::Action::Resume:
        gm->Resume();
        break;
      case SessionScript::Action::Reset:
        gm->Reset();
        break;
    }
    ++nextAction_;
  }
}

void LevelRun::PressButtons(double t) {
  GameManager* gm = manager();
  auto* ui = engine_->GetSystem<UiSystem>();
  if (!gm || !ui) return;
  const Ref<MobileButtonHandler> buttons[] = {gm->forward, gm->backward, gm->right, gm->left};
  const unsigned bits[] = {kRideForward, kRideBackward, kRideRight, kRideLeft};
  // A player holds only the buttons on the screen; they come back when the panel does.
  const unsigned wanted = Shown(gm->gameplayPanel) ? script_.buttons.ButtonsAt(t) : 0u;
  for (int i = 0; i < 4; ++i) {
    if ((wanted & bits[i]) == (held_ & bits[i]) || !buttons[i]) continue;
    auto* rect = buttons[i]->GetComponent<RectTransform>();
    if (!rect) continue;
    const RectGeometry g = rect->geometry();
    const bool down = (wanted & bits[i]) != 0;
    ui->InjectPointer(kPointerBase + i, g.LocalToScreen((g.localMin() + g.localMax()) * 0.5f),
                      down);
    held_ = down ? (held_ | bits[i]) : (held_ & ~bits[i]);
  }
}

void LevelRun::PressOkWhenShown() {
  GameManager* gm = manager();
  if (!pressesOk_ || okPressed_ || !gm || !Shown(gm->okButton)) return;
  if (Button* ok = gm->okButton->GetComponent<Button>()) {
    ok->Click();
    okPressed_ = true;
  }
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
  o.unlocked = UnlockValue(mode_);
  GameManager* gm = manager();
  if (!gm) return o;
  if (gm->outcome == GameManager::Outcome::Complete) o.outcome = "complete";
  if (gm->outcome == GameManager::Outcome::Fail) {
    o.outcome = "fail";
    o.reason = gm->failReason;
  }
  o.coinsEarned = gm->coinsEarned;
  return o;
}

}  // namespace spokes
