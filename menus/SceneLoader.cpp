#include "menus/SceneLoader.h"

#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace spokes {

namespace {
// The engine reports this progress once the scene is parsed and waits for activation.
constexpr float kReadyProgress = 0.9f;
}  // namespace

std::optional<std::string> SceneLoader::ProgressText(std::string_view prefix, float elapsed,
                                                     float wait) {
  if (elapsed > wait) return std::nullopt;
  const int percent = static_cast<int>(ProgressFraction(elapsed, wait) * 100.0f);
  return std::string(prefix) + std::to_string(percent) + "%";
}

float SceneLoader::ProgressFraction(float elapsed, float wait) {
  if (!(wait > 0)) return 1.0f;  // no minimum time: the display is full at once
  const float f = elapsed / wait;
  return f < 0 ? 0.0f : (f > 1 ? 1.0f : f);
}

void SceneLoader::LoadScene() {
  if (!RefusedWhileLoading(sceneName_s)) Begin(LoadSceneMode::Single, false);
}

void SceneLoader::LoadScene(const std::string& sceneName) {
  if (RefusedWhileLoading(sceneName)) return;
  sceneName_s = sceneName;
  Begin(LoadSceneMode::Single, false);
}

void SceneLoader::LoadScene(const std::string& sceneName, LoadSceneMode mode) {
  if (RefusedWhileLoading(sceneName)) return;
  sceneName_s = sceneName;
  Begin(mode, true);
}

void SceneLoader::TapToContinue() {
  autoLoadNextSceneOnComplete = true;
}

std::string SceneLoader::FailureText(const std::string& sceneName, const std::string& reason) {
  return "The scene '" + sceneName + "' could not be loaded:\n" + reason;
}

void SceneLoader::Fail(const std::string& reason) {
  failure_ = reason.empty() ? "the engine gave no reason" : reason;
  if (!errorPanel) {
    Log::Error("SceneLoader on '{}': '{}' failed to load and there is no errorPanel to say so",
               gameObject()->name, sceneName_s);
    return;
  }
  if (errorText) errorText->text = FailureText(sceneName_s, failure_);
  errorPanel->SetActive(true);
}

void SceneLoader::Retry() {
  if (operation_ || routine_.isRunning()) return;  // a load is under way already
  Begin(mode_, modeTaking_);
}

void SceneLoader::QuitGame() {
  Application::Quit();
}

void SceneLoader::Cancel() {
  if (operation_ || routine_.isRunning()) return;  // only a failed load can be given up
  if (errorPanel) errorPanel->SetActive(false);
  gameObject()->SetActive(false);  // shown again, it tries the failed load again
}

bool SceneLoader::RefusedWhileLoading(const std::string& sceneName) const {
  if (!operation_ && !routine_.isRunning()) return false;
  Log::Warn("SceneLoader on '{}': already loading '{}'; '{}' is not loaded as well",
            gameObject()->name, sceneName_s, sceneName);
  return true;
}

void SceneLoader::Begin(LoadSceneMode mode, bool modeTaking) {
  if (!failure_.empty()) {  // a new try after a failed load: the panel goes, the wait starts again
    failure_.clear();
    if (errorPanel) errorPanel->SetActive(false);
    sceneLoaderEnabledTime = 0;
    ShowProgress();
  }
  mode_ = mode;
  modeTaking_ = modeTaking;
  routine_ = StartCoroutine(Load(), "SceneLoader.Load");
}

Routine SceneLoader::Load() {
  co_await NextFrame();
  operation_ = SceneManager::LoadSceneAsync(sceneName_s, mode_);
  if (!operation_) {  // the engine has logged why
    Fail(SceneManager::LastError());
    co_return;
  }
  operation_->allowSceneActivation = false;
  co_await Poll();
}

Routine SceneLoader::Poll() {
  while (!operation_->isDone() && !operation_->failed()) {
    ShowProgress();
    if (operation_->progress() >= kReadyProgress && autoLoadNextSceneOnComplete &&
        waitTimeToLoad <= sceneLoaderEnabledTime)
      operation_->allowSceneActivation = true;
    co_await NextFrame();
  }
  const auto done = std::move(operation_);
  if (done->failed()) {
    Fail(done->error());
    co_return;
  }
  // A replacing load has gone with its scene by now; an adding one leaves the level scene in.
  if (modeTaking_) gameObject()->SetActive(false);
}

void SceneLoader::ShowProgress() {
  if (sceneLoaderEnabledTime > waitTimeToLoad) {
    sceneLoaderEnabledTime = waitTimeToLoad;
  } else if (loadingValue_T) {
    if (auto text = ProgressText(prefix(), sceneLoaderEnabledTime, waitTimeToLoad))
      loadingValue_T->text = *text;
  }
  const float fraction = ProgressFraction(sceneLoaderEnabledTime, waitTimeToLoad);
  if (fillImg) fillImg->SetFillAmount(fraction);
  if (loadingBar_I) loadingBar_I->SetValue(fraction);
}

void SceneLoader::Awake() {
  if (!loadingBar_I)
    Log::Error("SceneLoader on '{}': loadingBar_I is not set; the bar stays still",
               gameObject()->name);
  if (!fillImg)
    Log::Error("SceneLoader on '{}': fillImg is not set; the fill stays still", gameObject()->name);
}

void SceneLoader::OnEnable() {
  sceneLoaderEnabledTime = 0;
  ShowProgress();
  // Hiding the loader stops its routine; shown again, it goes on watching the load it started
  // (a load held back with no one to release it would hold every later load behind it).
  if (operation_ && !routine_.isRunning()) routine_ = StartCoroutine(Poll(), "SceneLoader.Poll");
  // A loader given up after a failed load is shown again to load once more.
  if (!failure_.empty() && !operation_ && !routine_.isRunning()) Retry();
}

void SceneLoader::Start() {
  if (executeInStart) LoadScene();
}

void SceneLoader::Update() {
  sceneLoaderEnabledTime += Time::deltaTime();
}

void SceneLoader::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("sceneName_s", sceneName_s);
  v.Field("loadingBar_I", loadingBar_I);
  v.Field("loadingValue_T", loadingValue_T);
  v.Field("fillImg", fillImg);
  v.Field("executeInStart", executeInStart);
  v.Field("autoLoadNextSceneOnComplete", autoLoadNextSceneOnComplete);
  v.Field("waitTimeToLoad", waitTimeToLoad);
  v.Field("errorPanel", errorPanel);
  v.Field("errorText", errorText);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::SceneLoader, [](spokes::TypeBuilder<spokes::SceneLoader>& t) {
  t.Method("LoadScene",
           static_cast<void (spokes::SceneLoader::*)()>(&spokes::SceneLoader::LoadScene));
  t.Method("TapToContinue", &spokes::SceneLoader::TapToContinue);
  t.Method("Retry", &spokes::SceneLoader::Retry);
  t.Method("QuitGame", &spokes::SceneLoader::QuitGame);
  t.Method("Cancel", &spokes::SceneLoader::Cancel);
});
