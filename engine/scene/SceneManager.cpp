/*
 * Loads a scene in two stages: a parse, on the calling thread or on a worker, and an activation
 * that builds the objects and swaps scenes. Start queues a load unless its immediate parse failed,
 * and OnFrameEnd drains the queue from the front, handing each parsed document to ActivateNow. The
 * parse result crosses threads in ParsedScene, whose ready flag guards the rest. Refused names and
 * failed loads both leave their message in one shared slot, which LastError returns.
 */
#include "engine/scene/SceneManager.h"

#include "engine/log/Log.h"

#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/scene/Content.h"
#include "engine/scene/GeneratedContent.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SafeName.h"

namespace spokes {

// ok, error and doc are plain fields that a worker may be writing, so read them only once ready is
// true or the worker has been joined.
struct ParsedScene {
  std::atomic<bool> ready{false};
  bool ok = false;
  std::string name;
  std::string file;  // the scene's file, or what a made scene was made from
  std::string error;
  nlohmann::json doc;
  std::thread worker;
  // The worker writes here through a raw pointer, and destroying a joinable std::thread ends the
  // program, so the join must come before the members go. It blocks until the parse ends.
  ~ParsedScene() {
    if (worker.joinable()) worker.join();
  }
};

namespace {

// Holds the latest failure; a load that succeeds does not clear it.
std::string& LastErrorSlot() {
  static std::string e;
  return e;
}

SceneLoadSystem& System() {
  Engine& e = Engine::Current();
  if (auto* s = e.GetSystem<SceneLoadSystem>()) return *s;
  return *e.AddSystem(std::make_unique<SceneLoadSystem>());
}

// Runs on the loader's thread too, where an escaping exception would end the program: the
// parse reports bad text itself, and anything else (memory) still becomes a failed load.
void Parse(ParsedScene& p) {
  try {
    std::string error;
    auto text = Content::ReadDocument(Content::DocumentKind::Scene, p.name, p.file, error);
    if (!text) {
      p.error = error;
    } else {
      p.ok = ParseDocument(*text, p.file, p.doc, p.error);
    }
  } catch (const std::exception& e) {
    p.ok = false;
    p.error = p.file + ": could not be read: " + e.what();
  }
  // Stored last, on success and failure alike: a thread that sees true also sees the finished ok,
  // error and doc.
  p.ready = true;
}

// Tests the name's form first to give it a message of its own; SceneExists would refuse it too,
// but as a missing scene.
bool CheckName(const std::string& name) {
  if (!IsSafeContentName(name)) {
    LastErrorSlot() = "scene name '" + name + "' is not valid";
    Log::Error("{}", LastErrorSlot());
    return false;
  }
  if (!SceneManager::SceneExists(name)) {
    LastErrorSlot() =
        "no scene named '" + name + "' (looked for " + Content::ScenePath(name).string() + ")";
    Log::Error("{}", LastErrorSlot());
    return false;
  }
  return true;
}

}  // namespace

// The condition captures this, so the operation must be kept alive for as long as something waits
// on it.
WaitUntil AsyncOperation::Wait() const {
  return WaitUntil{[this] { return isDone(); }};
}

SceneLoadSystem::~SceneLoadSystem() = default;

std::shared_ptr<AsyncOperation> SceneLoadSystem::Start(const std::string& name, LoadSceneMode mode,
                                                       bool async) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  op->mode_ = mode;
  auto parsed = std::make_shared<ParsedScene>();
  parsed->name = name;
  parsed->file = Content::ScenePath(name).string();
  if (async) {
    // The worker gets no shared_ptr: as the last owner it would run the destructor and try to join
    // itself.
    ParsedScene* raw = parsed.get();
    parsed->worker = std::thread([raw] { Parse(*raw); });
  } else {
    Parse(*parsed);
    if (!parsed->ok) {
      ActivateNow(*op, *parsed);  // reports the failure
      return op;
    }
  }
  pending_.push_back({op, parsed});
  // Between frames the queue is drained at once. An earlier load that is still parsing or held
  // back keeps its place, so even then this one may stay queued.
  if (!async && !Engine::Current().inFrame()) OnFrameEnd();
  return op;
}

bool SceneLoadSystem::ActivateNow(AsyncOperation& op, ParsedScene& parsed) {
  Engine& engine = Engine::Current();
  EngineBusy busy;
  if (!parsed.ok) {
    op.failed_ = true;
    op.error_ = parsed.error;
    op.done_ = true;
    LastErrorSlot() = parsed.error;
    Log::Error("{}", parsed.error);
    return false;
  }
  // The new scene is built before a replacing load unloads anything: a file that parses but does
  // not build leaves the scenes that were showing as they were.
  std::vector<Scene*> replaced;
  // Gathered before CreateScene so that the new scene cannot be among those unloaded. With A and B
  // loaded, a Single load of C lists A and B; scenes of other kinds stay.
  if (op.mode_ == LoadSceneMode::Single) {
    for (Scene* s : engine.loadedScenes())
      if (s->kind() == Scene::Kind::Ordinary) replaced.push_back(s);
  }
  Scene& scene = engine.CreateScene(op.sceneName_);
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  BuildInput input{parsed.file};
  if (!BuildObjects(parsed.doc["objects"], scene, input, roots, errors)) {
    engine.UnloadScene(scene);
    op.failed_ = true;
    op.error_ = errors.empty() ? parsed.file + ": bad scene" : errors.front();
    for (auto& e : errors) Log::Error("{}", e);
    LastErrorSlot() = op.error_;
    op.done_ = true;
    return false;
  }
  for (Scene* s : replaced) engine.UnloadScene(*s);
  // Set before the roots are activated, so whatever activation runs already finds this scene
  // active. An additive load takes the role only when no scene holds it.
  if (op.mode_ == LoadSceneMode::Single || !engine.activeScene()) engine.SetActiveScene(scene);
  for (GameObject* r : roots) {
    if (!r || r->IsDestroyPending()) continue;
    engine.Activate(*r);
  }
  op.progress_ = 1.0f;
  // Set after the result fields on each path, so a caller that sees isDone finds the outcome
  // settled.
  op.done_ = true;
  return true;
}

void SceneLoadSystem::OnFrameEnd() {
  // Activation order is request order; a load whose activation is held back holds back the ones
  // behind it, as the loading screen expects.
  while (!pending_.empty()) {
    Pending& p = pending_.front();
    if (waitForParsing && p.parsed->worker.joinable()) p.parsed->worker.join();
    if (!p.parsed->ready) break;
    if (p.parsed->ok) p.op->progress_ = 0.9f;
    // Only a good parse can be held back; a failed one goes on to ActivateNow, which reports it
    // and frees the queue for the loads behind.
    if (p.parsed->ok && !p.op->allowSceneActivation) break;
    // Moved out of the queue before activation: code that runs there may start another load, and
    // its push_back could move the elements and leave p dangling.
    Pending taken = std::move(p);
    pending_.erase(pending_.begin());
    ActivateNow(*taken.op, *taken.parsed);
  }
}

namespace SceneManager {

bool SceneExists(const std::string& name) {
  std::error_code ec;
  return IsSafeContentName(name) &&
         (std::filesystem::is_regular_file(Content::ScenePath(name), ec) ||
          Content::Generates(Content::DocumentKind::Scene, name));
}

bool LoadScene(const std::string& name, LoadSceneMode mode) {
  if (!CheckName(name)) return false;
  auto op = System().Start(name, mode, false);
  return !op->failed();
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  if (!CheckName(name)) return nullptr;
  return System().Start(name, mode, true);
}

void UnloadScene(const std::string& name) {
  if (Scene* s = GetSceneByName(name)) Engine::Current().UnloadScene(*s);
}

Scene* GetActiveScene() {
  return Engine::Current().activeScene();
}
Scene* GetSceneByName(const std::string& name) {
  return Engine::Current().FindScene(name);
}

// Counts the same kind of scene that a Single load replaces.
int sceneCount() {
  int n = 0;
  for (Scene* s : Engine::Current().loadedScenes())
    if (s->kind() == Scene::Kind::Ordinary) ++n;
  return n;
}

const std::string& LastError() {
  return LastErrorSlot();
}

}  // namespace SceneManager

}  // namespace spokes
