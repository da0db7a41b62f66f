#pragma once
// Loading scenes by name from content/scenes/NAME.json, replacing the loaded scenes (Single) or
// adding to them (Additive). Background loads parse off the main thread; their progress stops at
// 0.9 until activation is allowed, and the scene is built at the end of a frame.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/EngineSystem.h"

namespace spokes {

class Scene;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  float progress() const { return progress_.load(); }
  bool isDone() const { return done_.load(); }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return sceneName_; }
  bool allowSceneActivation = true;
  // co_await op->Wait(): resumes (frame phase 4) once the load has finished or failed.
  WaitUntil Wait() const;

 private:
  friend class SceneLoadSystem;
  std::string sceneName_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  std::atomic<float> progress_{0};
  std::atomic<bool> done_{false};
  bool failed_ = false;
  std::string error_;
};

namespace SceneManager {
// Checks and parses the scene now; builds it at the end of the current frame (at once when
// called between frames). Returns false, logging why, when the scene does not exist or is bad.
bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                               LoadSceneMode mode = LoadSceneMode::Single);
void UnloadScene(const std::string& name);
bool SceneExists(const std::string& name);
Scene* GetActiveScene();
Scene* GetSceneByName(const std::string& name);
int sceneCount();
const std::string& LastError();
}  // namespace SceneManager

// The engine system that finishes loads; added to the engine on first use.
class SceneLoadSystem : public EngineSystem {
 public:
  ~SceneLoadSystem() override;
  void OnFrameEnd() override;
  // Starts a load: parses in the background (async) or now, and queues its activation.
  std::shared_ptr<AsyncOperation> Start(const std::string& name, LoadSceneMode mode, bool async);
  bool ActivateNow(AsyncOperation& op, struct ParsedScene& parsed);
  // Headless runs set this so a background parse always finishes in the frame that first polls
  // it: then two runs activate scenes on the same frame and repeat exactly.
  bool waitForParsing = false;

 private:
  struct Pending {
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<struct ParsedScene> parsed;
  };
  std::vector<Pending> pending_;
};

}  // namespace spokes
