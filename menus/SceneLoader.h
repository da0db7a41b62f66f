#pragma once
// The loading screen. Loads a scene in the background behind a slider, a fill image and an
// optional percentage text that all show time spent against `waitTimeToLoad`, and lets the new
// scene in only once it is ready, that minimum time has passed (scaled time: a paused game never
// switches) and, when `autoLoadNextSceneOnComplete` is off, the player has tapped to continue.
// Replacing loads leave with the old scene; adding loads hide the loader when the scene is in.
// A load that fails (no such scene, a bad file) shows `errorPanel` with the scene's name and the
// reason, whose buttons try again or quit: the player is never left on a screen that waits for
// nothing.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace spokes {

class SceneLoader : public Behaviour {
  SPOKES_COMPONENT(SceneLoader)
 public:
  static constexpr std::string_view kReplacingPrefix = "LOADING...     ";
  static constexpr std::string_view kAddingPrefix = "LOADING Assets...     ";

  std::string sceneName_s;                  // the scene to load; LoadScene(name) overwrites it
  Ref<Slider> loadingBar_I;                 // required
  Ref<Text> loadingValue_T;                 // optional
  Ref<Image> fillImg;                       // required
  bool executeInStart = false;              // start the replacing load when the loader starts
  bool autoLoadNextSceneOnComplete = true;  // false: hold the ready scene until TapToContinue
  float waitTimeToLoad = 5;                 // minimum display time, and the bar's full scale
  Ref<GameObject> errorPanel;               // shown when the load fails; optional
  Ref<Text> errorText;                      // on it: which scene and why

  void LoadScene();                              // replaces every loaded scene
  void LoadScene(const std::string& sceneName);  // stores the name, then replaces
  void LoadScene(const std::string& sceneName, LoadSceneMode mode);
  void TapToContinue();  // releases a scene held back by autoLoadNextSceneOnComplete == false
  void Retry();          // hides the error panel and starts the failed load again
  void QuitGame();       // the error panel's way out where there is nothing to go back to
  void Cancel();  // the error panel's way back: hides it and the loader; shown again, it retries

  // What the error panel says when `sceneName` failed to load for `reason`.
  static std::string FailureText(const std::string& sceneName, const std::string& reason);
  // The reason the last load failed; empty while none has.
  const std::string& failure() const { return failure_; }

  float elapsedTime() const { return sceneLoaderEnabledTime; }
  bool isLoading() const { return operation_ != nullptr; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void Fields(FieldVisitor& v) override;

  // The percentage text after `elapsed` of `wait` seconds; none once the elapsed time has gone
  // past the wait (the text then keeps its last value).
  static std::optional<std::string> ProgressText(std::string_view prefix, float elapsed,
                                                 float wait);
  // The bar's and fill's value: elapsed against wait, within 0..1 (full when there is no wait).
  static float ProgressFraction(float elapsed, float wait);

 private:
  // The loader runs one load at a time; a request while it loads is refused with a warning.
  bool RefusedWhileLoading(const std::string& sceneName) const;
  void Begin(LoadSceneMode mode, bool modeTaking);
  Routine Load();
  Routine Poll();
  void ShowProgress();
  void Fail(const std::string& reason);
  std::string_view prefix() const { return modeTaking_ ? kAddingPrefix : kReplacingPrefix; }

  float sceneLoaderEnabledTime = 0;            // scaled time since the loader was last shown
  std::shared_ptr<AsyncOperation> operation_;  // the one pending load, until it is done
  LoadSceneMode mode_ = LoadSceneMode::Single;
  bool modeTaking_ = false;  // LoadScene(name, mode): its own prefix, and it hides itself when done
  CoroutineHandle routine_;
  std::string failure_;
};

}  // namespace spokes
