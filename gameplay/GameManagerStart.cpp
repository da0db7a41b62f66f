// The start of a ride and its clock: the typed objective of off-road levels, the spoken countdown
// and the release, the level timer, pause and resume, and the off-road camera delay.
#include "core/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/SessionCalls.h"
#include "riding/camera/BicycleCamera.h"

namespace spokes {

using SessionCalls::Play;
using SessionCalls::SetActive;

namespace {
constexpr float kMusicAfterCountDown = 0.03f;
// With four frames to a character, 30 characters take 120 frames, or two seconds at 60 frames per
// second.
constexpr int kFramesPerCharacter = 4;

// Null for a missing bicycle as well as for one without a body, so callers need a single test.
Rigidbody* BodyOf(const Ref<GameObject>& bicycle) {
  return bicycle ? bicycle->GetComponent<Rigidbody>() : nullptr;
}
}  // namespace

void GameManager::SetBicycleKinematic(bool kinematic) {
  if (Rigidbody* body = BodyOf(bicycleObj)) body->SetKinematic(kinematic);
}

// ---- the objective ---------------------------------------------------------------------------

void GameManager::TextWrite() {
  SetActive(taskUpdater, true);
  writeTextCoroutine = StartCoroutine(TypeObjective(), "TypeObjective");
  // Holds the bicycle at the start while the objective is read; CountDownRelease lets it go.
  SetBicycleKinematic(true);
  StartCoroutine(ShowOkButton(), "ShowOkButton");
}

Routine GameManager::TypeObjective() {
  if (!writeText) co_return;
  writeText->text.clear();
  co_await WaitForSeconds{0.5};
  // Frame waits: the typing goes on at its pace while the game is paused.
  for (char c : textToWrote) {
    // Tested again for each character, because the text object may be destroyed during the wait.
    if (!writeText) co_return;
    writeText->text += c;
    co_await WaitForFrames{kFramesPerCharacter};
  }
}

// Counts from TextWrite, not from the end of the typing. At 60 frames per second about 52
// characters are out by then, so a longer objective is still being typed when the button appears.
Routine GameManager::ShowOkButton() {
  co_await WaitForSeconds{4};
  SetActive(okButton, true);
}

void GameManager::ObjectiveButton() {
  SetActive(taskUpdater, false);
  StartCountDown();
}

// ---- the countdown ---------------------------------------------------------------------------

void GameManager::StartCountDown() {
  // Voice and release are separate coroutines that agree only through their waits and their common
  // start; a change to one timing needs a matching change in the other.
  StartCoroutine(CountDownSound(), "CountDownSound");
  StartCoroutine(CountDownRelease(), "CountDownRelease");
}

// From the start, the voice clips play at 1, 2.5, 4 and 5.5 s, and the music rises at 6.5 s, just
// before the release at 7 s.
Routine GameManager::CountDownSound() {
  co_await WaitForSeconds{1};
  Play(three);
  co_await WaitForSeconds{1.5};
  Play(two);
  co_await WaitForSeconds{1.5};
  Play(one);
  co_await WaitForSeconds{1.5};
  Play(Go);
  co_await WaitForSeconds{1};
  if (SoundManager* sound = SoundManager::instance.get(); sound && sound->bgAudioSource)
    sound->bgAudioSource->volume = kMusicAfterCountDown;
}

// The player is freed at 7 s, while the timer and the computer riders start at 8 s.
Routine GameManager::CountDownRelease() {
  SetActive(countDownDisplay, true);
  co_await WaitForSeconds{7};
  SetActive(gameplayPanel, true);
  SetBicycleKinematic(false);
  co_await WaitForSeconds{1};
  SetActive(countDownDisplay, false);
  timerCoroutine = StartCoroutine(Timer(), "Timer");
  if (currentMode == static_cast<int>(GameMode::OffroadRacing)) {
    // The bodies are released before the drivers are enabled, so that no driver starts on a
    // kinematic body. Slots of skipped riders are null.
    HoldComputerRiders(false);
    for (const Ref<Component>& driver : aiVehicles)
      if (driver) driver->SetEnabled(true);
  }
}

// ---- the level timer -------------------------------------------------------------------------

Routine GameManager::Timer() {
  co_await NextFrame();
  if (timerText) timerText->text = GameRules::FirstTimerText(timeLeft, colonText);
  co_await waitOneSec;
  // With timeLeft at 3, the first text stands for a second, then 3, 2 and 1 are shown for a second
  // each, and the ride fails about four seconds after the start.
  while (timeLeft > 0) {
    if (timerText) timerText->text = GameRules::TimerText(timeLeft, colonText);
    co_await waitOneSec;
    --timeLeft;
  }
  if (!isGameOver) MissionFail(1);
  // Also after a failure that came first: a failure leaves the timer running.
  if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShotClip(sound->nooo);
}

// ---- pause -----------------------------------------------------------------------------------

void GameManager::Pause() {
  Time::SetTimeScale(0);
  SetActive(pausePanel, true);
  SetActive(gameplayPanel, false);
  // The velocity must be read before the bicycle is switched off; Resume puts it back after
  // switching it on, so the ride goes on at the same speed.
  if (Rigidbody* body = BodyOf(bicycleObj)) velocity = body->velocity();
  SetActive(bicycleObj, false);
  PlayClick();
}

void GameManager::Resume() {
  Time::SetTimeScale(1);
  SetActive(pausePanel, false);
  SetActive(gameplayPanel, true);
  SetActive(bicycleObj, true);
  if (Rigidbody* body = BodyOf(bicycleObj)) body->SetVelocity(velocity);
  PlayClick();
}

// ---- the off-road camera delay ---------------------------------------------------------------

Routine GameManager::CameraDelay() {
  if (!bikeCamera) co_return;
  // Keeps its own Ref to the camera object and tests it after the wait, in case the object is
  // destroyed within the two seconds.
  Ref<GameObject> camera = bikeCamera->gameObject();
  camera->SetActive(false);
  co_await WaitForSeconds{2};
  if (camera) camera->SetActive(true);
}

}  // namespace spokes
