#pragma once
// The engine: scenes, the clock, the frame loop, deferred destruction and the plug-in systems.
// One Engine exists at a time (a program, or a test); Engine::Current() reaches it.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace spokes {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // ---- the loop ----
  // One frame of `realDelta` seconds; the order of its phases is written above its definition.
  void Frame(double realDelta);
  // Headless convenience: n frames of a fixed duration (default 1/60 s), so runs repeat exactly.
  void RunFrames(int n, double frameDuration = 1.0 / 60.0);
  // Frames of a fixed duration until `seconds` of unscaled time have passed: a paused game ends
  // too. Refuses (logging why) a negative or non-finite time and a frame that is not positive.
  void RunSeconds(double seconds, double frameDuration = 1.0 / 60.0);

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  MainThreadQueue& mainThreadQueue() { return queue_; }
  Scheduler& scheduler() { return scheduler_; }

  // ---- systems ----
  template <class T>
  // May be called from a system's own hook (a first template load adds the template store):
  // the passes over the systems go by index, and the new one joins the pass under way.
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    systems_.push_back({typeid(T), std::move(system)});
    return raw;
  }
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto t = dynamic_cast<T*>(s.system.get())) return t;
    return nullptr;
  }

  // ---- where frames spend their time (off unless asked: benchmarks) ----
  // While on, each frame adds the wall time of every system's hooks and of the component passes.
  void SetProfiling(bool on) { profiling_ = on; }
  template <class T>
  double SystemSeconds() const {  // time in T's hooks while profiling
    for (auto& s : systems_)
      if (dynamic_cast<T*>(s.system.get())) return s.seconds;
    return 0;
  }
  // Time in components' Start, FixedUpdate, Update and LateUpdate, routines and delayed calls.
  double scriptSeconds() const { return scriptSeconds_; }

  // ---- scenes ----
  Scene& CreateScene(const std::string& name);  // a new empty ordinary scene (loaded, live)
  Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene& s) { activeScene_ = &s; }
  Scene& persistentScene() { return *persistent_; }
  Scene& templateScene() { return *templates_; }
  // Ordinary scenes in load order, then the persistent scene.
  std::vector<Scene*> loadedScenes() const;
  Scene* FindScene(const std::string& name) const;
  // Destroys every object of the scene (OnDisable, OnDestroy) and removes it. Deferred to the end
  // of the frame when called during a frame.
  void UnloadScene(Scene& scene);

  // ---- lifecycle (used by GameObject, Component and loaders) ----
  void Destroy(Object* o, float delay = 0);
  void DontDestroyOnLoad(GameObject& go);
  // While held, new components and objects are not woken (a loader fills fields first, then
  // calls Activate on the new roots).
  struct ConstructionScope {
    explicit ConstructionScope(Engine& e) : e_(e) { ++e_.constructing_; }
    ~ConstructionScope() { --e_.constructing_; }
    Engine& e_;
  };
  bool constructing() const { return constructing_ > 0; }
  void Activate(GameObject& root);          // Awake/OnEnable of the active subtree, in order
  void OnHierarchyChanged(GameObject& go);  // parent or activation changed
  void OnComponentAdded(Component& c);
  void RefreshEnabledState(Component& c);
  void MarkStructureChanged() { ++structureVersion_; }
  // Changes whenever objects, components, parents, sibling order, activation or enabling change:
  // caches of what the scenes hold compare it to know they are stale.
  uint64_t structureVersion() const { return structureVersion_; }
  bool inFrame() const { return inFrame_; }

  // Frees everything now (tests and shutdown).
  void DestroyAll();
  // Carries out queued destruction now. Never call it from game code inside a hook.
  void FlushDestroyed();

 private:
  void RunStarts();
  template <class F>
  void ForEachLive(FrameHook hook, const char* name, F&& call);
  void RebuildSnapshot();
  void ProcessDestroyQueue();
  void DestroyNow(Object* o);
  void MarkDestroyPendingTree(Object& o);
  void CallDisableAndDestroy(GameObject& go);
  void FreeGameObject(GameObject& go);
  void DestroySceneObjects(Scene& scene);
  void UnloadSceneNow(Scene& scene);
  void AwakeSubtree(GameObject& go);
  void UpdateActiveInHierarchy(GameObject& go, std::vector<GameObject*>& becameActive,
                               std::vector<GameObject*>& becameInactive);

  TimeState time_;
  double fixedAccumulator_ = 0;
  MainThreadQueue queue_;
  Scheduler scheduler_;
  struct SystemEntry {
    std::type_index type;
    std::unique_ptr<EngineSystem> system;
    double seconds = 0;  // in its hooks while profiling
  };
  template <class F>
  void ForEachSystem(F&& call);
  template <class F>
  void TimeScripts(F&& run);
  std::vector<SystemEntry> systems_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // ordinary scenes in load order
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> templates_;
  Scene* activeScene_ = nullptr;
  int nextSceneHandle_ = 1;
  std::vector<Ref<Component>> startQueue_;
  struct PendingDestroy {
    std::shared_ptr<ObjectHandle> handle;
    double time;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<Scene*> unloadQueue_;
  // The live components in hierarchy order, one list per frame hook: each holds only the
  // components whose class has that hook, so a pass touches nothing else.
  std::vector<Component*> fixedUpdates_, updates_, lateUpdates_;
  uint64_t structureVersion_ = 1;
  uint64_t snapshotVersion_ = 0;
  int constructing_ = 0;
  bool profiling_ = false;
  double scriptSeconds_ = 0;
  bool inFrame_ = false;
  bool flushing_ = false;
  Engine* previous_ = nullptr;
};

// ---- free functions in the engine's usual spelling ----
inline void Destroy(Object* o, float delay = 0) {
  Engine::Current().Destroy(o, delay);
}
inline void DontDestroyOnLoad(GameObject* go) {
  if (go) Engine::Current().DontDestroyOnLoad(*go);
}

// First component of class T on an active object of the loaded scenes (load order, then the
// persistent scene; hierarchy order within a scene). With includeInactive, inactive ones too.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

namespace detail {
void VisitLoadedObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit);
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  detail::VisitLoadedObjects(includeInactive, [&](GameObject& go) {
    found = go.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  detail::VisitLoadedObjects(includeInactive, [&](GameObject& go) {
    for (T* c : go.GetComponents<T>()) out.push_back(c);
    return true;
  });
  return out;
}

}  // namespace spokes
