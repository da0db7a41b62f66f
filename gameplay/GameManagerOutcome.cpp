// The end of a ride, exactly once: completion (pay, unlock, the end camera, the panel) or failure
// (the reason, the panel); then the buttons of the end and pause panels.
#include <string>

#include "core/Data_Container.h"
#include "core/DatabaseManager.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "gameplay/CycleController.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/SessionCalls.h"
#include "menus/SceneLoader.h"
#include "riding/camera/BicycleCamera.h"

namespace spokes {

using SessionCalls::Play;
using SessionCalls::SetActive;

namespace {
// Coins added to the wallet for each completed ride, whatever the mode or level.
constexpr int kCompletionPay = 1000;
// Seconds of game time that must pass between two accepted resets.
constexpr double kResetInterval = 3;

}  // namespace

void GameManager::PlayClick() {
  if (SoundManager* sound = SoundManager::instance.get())
    sound->PlayOneShotClip(sound->buttonClickClip);
}

// ---- completion ------------------------------------------------------------------------------

void GameManager::MissionComplete() {
  // Whichever of MissionComplete and MissionFail comes first sets isGameOver, and both return at
  // once when it is set. That keeps the pay, the unlock and the progression event from happening
  // twice.
  if (isGameOver) return;
  isGameOver = true;
  outcome = Outcome::Complete;
  if (bicycleCamera) bicycleCamera->SetEnabled(false);
  // Where the rules give no label for the mode and level, the text keeps what it had.
  if (auto label = GameRules::CompletionLabel(currentMode, currentLevel);
      label && levelNoTextComplete)
    levelNoTextComplete->text = *label;
  if (confettiPatricle) confettiPatricle->Play();
  if (SoundManager* sound = SoundManager::instance.get())
    sound->PlayOneShotClip(sound->levelCompleteClip);

  if (Data_Container* wallet = Data_Container::Instance()) {
    wallet->SetCoins(wallet->Coins() + kCompletionPay);
    // Measured against the balance at scene start, so coins picked up on the way count as well:
    // from 500 at the start and 550 at the finish, the pay makes 1550 and coinsEarned is 1050.
    coinsEarned = wallet->Coins() - startCoins;
  } else {
    Log::Error("GameManager: no wallet to pay the completion into");
  }
  if (coinsEarnedText) coinsEarnedText->text = std::to_string(coinsEarned);
  // Left running, Timer would count down to its end; isGameOver would turn its MissionFail away,
  // but its closing sound would still play.
  if (timerCoroutine.valid()) StopCoroutine(timerCoroutine);

  // Modes without an unlock key skip this. The stored value is written only when the rules return
  // a raised one, so an empty result leaves the progress as it was.
  if (const PrefKey<int>* key = PrefKeys::UnlockKeyOf(currentMode)) {
    const int stored = key->Get();
    if (auto raised = GameRules::RaisedUnlockValue(currentMode, stored, currentLevel,
                                                   static_cast<int>(levelNames.size())))
      key->Set(*raised);
  }
  SendGameAnalyticsEvent(ProgressionStatus::Complete);
  StartCoroutine(CompletionSequence(), "CompletionSequence");
}

// Timed from the completion: at 2 s the camera and bicycle move to the end of the level and the
// riding panel goes, at 8 s the completion panel appears. Free skips the move but keeps the
// timing.
Routine GameManager::CompletionSequence() {
  co_await WaitForSeconds{2};
  if (currentMode != static_cast<int>(GameMode::Free) && levelInfo) {
    GameObject* endOfCam = levelInfo->endOfCam.get();
    Transform* anchor = endOfCam ? endOfCam->transform()->GetChild(0) : nullptr;
    if (anchor && bicycleCamera) {
      Transform* camera = bicycleCamera->transform();
      // The camera is hung under the anchor and its local position zeroed, so it takes the
      // anchor's place and follows it. MissionComplete has already disabled the chase camera
      // component, which would otherwise go on steering this same transform.
      camera->SetParent(anchor, false);
      camera->SetLocalPosition({0, 0, 0});
      camera->SetLocalRotation({1, 0, 0, 0});
    } else {
      Log::Warn("GameManager: level '{}' has no end camera under endOfCam",
                levelInfo->gameObject()->name);
    }
    if (endOfCam) endOfCam->SetActive(true);
    if (Transform* end = levelInfo->endPos.get(); end && bicycleObj)
      bicycleObj->transform()->SetPositionAndRotation(end->position(), end->rotation());
  }
  // Freezes the bicycle after the move, so that physics does not carry it away from the end
  // position.
  SetBicycleKinematic(true);
  SetActive(gameplayPanel, false);
  co_await WaitForSeconds{6};
  SetActive(missionCompletePanel, true);
  co_await WaitForSeconds{1};
}

// ---- failure ---------------------------------------------------------------------------------

void GameManager::MissionFail(int reason) {
  // The test comes before the sound, so a failure reported after the ride has ended is silent as
  // well as without effect.
  if (isGameOver) return;
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(sound->youLose);
  isGameOver = true;
  outcome = Outcome::Fail;
  failReason = reason;
  SetActive(gameplayPanel, false);
  if (bicycleCamera) bicycleCamera->SetEnabled(false);
  if (auto label = GameRules::FailureLabel(currentMode, currentLevel); label && levelNoTextFail)
    levelNoTextFail->text = *label;
  // The reason text is found by position in the panel, as the first child of its first child.
  // Rearranging the panel breaks this lookup; the ride still fails as usual, with a warning in the
  // log.
  if (auto text = GameRules::FailureText(reason)) {
    Transform* first = missionFailPanel ? missionFailPanel->transform()->GetChild(0) : nullptr;
    Transform* second = first ? first->GetChild(0) : nullptr;
    if (Text* reasonText = second ? second->gameObject()->GetComponent<Text>() : nullptr)
      reasonText->text = *text;
    else
      Log::Warn("GameManager: the failure panel has no text under its first child's first child");
  }
  SendGameAnalyticsEvent(ProgressionStatus::Fail);
  StartCoroutine(FailSequence(), "FailSequence");
}

// The bicycle stays visible for one second after the failure, then disappears as the panel comes
// up.
Routine GameManager::FailSequence() {
  co_await WaitForSeconds{1};
  SetActive(bicycleObj, false);
  SetActive(missionFailPanel, true);
}

// ---- the panel buttons -----------------------------------------------------------------------

void GameManager::LoadScene(const std::string& name) {
  if (!sceneLoader) {
    Log::Error("GameManager: no sceneLoader to open '{}' with", name);
    return;
  }
  if (!sceneLoader->failure().empty()) {
    sceneLoader->LoadScene(name);  // its last load failed and its panel is up: this one instead
    return;
  }
  // The name has to be set before the object is switched on, because nothing else here tells the
  // loader which scene to open.
  sceneLoader->sceneName_s = name;
  sceneLoader->gameObject()->SetActive(true);
}

void GameManager::Next() {
  // The time scale is restored first in this and the other two scene-leaving buttons, since Pause
  // leaves it at 0.
  Time::SetTimeScale(1);
  const GameRules::NextStep step = GameRules::NextFor(currentMode, currentLevel);
  using A = GameRules::NextStep::Action;
  switch (step.action) {
    case A::LoadGamePlay:
      // Stored before the scene is opened: the next scene's manager starts from stored values, not
      // from this object's copy.
      currentLevel = step.level;
      PrefKeys::kCurrentLevel.Set(currentLevel);
      LoadScene("GamePlay");
      PlayClick();
      break;
    case A::LoadMainMenu:
      LoadScene("MainMenu");
      PlayClick();
      break;
    case A::ClickOnly:
      PlayClick();
      break;
    case A::Nothing:
      break;
  }
}

// Writes no level or mode, so the reopened scene sets itself up from the values already stored.
void GameManager::Restart() {
  Time::SetTimeScale(1);
  PlayClick();
  LoadScene("GamePlay");
}

void GameManager::Home() {
  Time::SetTimeScale(1);
  PlayClick();
  LoadScene("MainMenu");
}

void GameManager::RateUs() {
  // The market scheme is handled by the store app on Android, which opens the page of this
  // application's own identifier.
  Application::OpenURL("market://details?id=" + Application::identifier());
  PlayClick();
}

void GameManager::Reset() {
  const double now = Time::time();
  // After a reset at 10 s, presses are ignored until 13 s. As resetTime begins at 0, the same test
  // also refuses a reset in the first 3 s of game time.
  if (now < resetTime + kResetInterval) return;
  CycleController* cycle = CycleController::Instance();
  Transform* reference = cycle ? cycle->reference.get() : nullptr;
  // Returns without touching resetTime, so a press that could not move the bicycle does not start
  // the waiting time.
  if (!reference || !bicycleObj) return;
  Transform* bicycle = bicycleObj->transform();
  bicycle->SetPosition(reference->position());
  bicycle->SetRotation(reference->rotation());
  resetTime = static_cast<float>(now);
}

void GameManager::ShowRewardedAd(int rewardedAdId) {
  // Stored before the policy is called, as the policy takes no argument and the id is not passed
  // to it otherwise.
  Data_Container::currentRewardedAdId = rewardedAdId;
  if (rewardedAdPolicy)
    rewardedAdPolicy();
  else
    Log::Info("GameManager: no ad placement policy runs; no rewarded video is shown");
}

// Does nothing while no analytics service has set the callback, so callers need not check. The
// level goes out as its stored number.
void GameManager::SendGameAnalyticsEvent(ProgressionStatus status) {
  if (!analyticsController) return;
  if (status == ProgressionStatus::Undefined) return;
  analyticsController(status, GameRules::AnalyticsModeName(currentMode), currentLevel);
}

}  // namespace spokes
