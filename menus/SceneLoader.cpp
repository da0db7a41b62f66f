#include "menus/SceneLoader.h"

#include <cmath>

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

bool SceneLoader::RefusedWhileLoading(const std::string& sceneName) const {
  if (!operation_ && !routine_.isRunning()) return false;
  Log::Warn("SceneLoader on '{}': already loading '{}'; '{}' is not loaded as well",
            gameObject()->name, sceneName_s, sceneName);
  return true;
}

void SceneLoader::Begin(LoadSceneMode mode, bool modeTaking) {
  mode_ = mode;
  modeTaking_ = modeTaking;
  routine_ = StartCoroutine(Load(), "SceneLoader.Load");
}

Routine SceneLoader::Load() {
  co_await NextFrame();
  operation_ = SceneManager::LoadSceneAsync(sceneName_s, mode_);
  if (!operation_) co_return;  // the engine has said why
  operation_->allowSceneActivation = false;
  co_await Poll();
}

Routine SceneLoader::Poll() {
  while (!operation_->isDone()) {
    ShowProgress();
    if (operation_->progress() >= kReadyProgress && autoLoadNextSceneOnComplete &&
        waitTimeToLoad <= sceneLoaderEnabledTime)
      operation_->allowSceneActivation = true;
    co_await NextFrame();
  }
  operation_.reset();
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
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::SceneLoader, [](spokes::TypeBuilder<spokes::SceneLoader>& t) {
  t.Method("LoadScene",
           static_cast<void (spokes::SceneLoader::*)()>(&spokes::SceneLoader::LoadScene));
  t.Method("TapToContinue", &spokes::SceneLoader::TapToContinue);
});
