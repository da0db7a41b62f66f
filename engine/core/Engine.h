#pragma once
// The engine: scenes, the clock, the frame loop, deferred destruction and the plug-in systems.
// One Engine exists at a time (a program, or a test); Engine::Current() reaches it.
#include <deque>
#include <memory>
#include <string>
#include <utility>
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
    const uint8_t hooks = raw ? SystemHooksOf<T>(*raw) : 0;
    const ClassIndex exact = raw ? ClassIndexOf(typeid(*raw)) : kNoClassIndex;
    systems_.push_back({std::move(system), hooks, exact});
    return raw;
  }
  // The first system that is a T, in the order they were added.
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto t = ClassCast<T>(s.system.get(), s.classIndex)) return t;
    return nullptr;
  }

  // ---- where frames spend their time (off unless asked: benchmarks) ----
  // While on, each frame adds the wall time of every system's hooks and of the component passes.
  void SetProfiling(bool on) { profiling_ = on; }
  template <class T>
  double SystemSeconds() const {  // time in T's hooks while profiling
    for (auto& s : systems_)
      if (ClassCast<T>(s.system.get(), s.classIndex)) return s.seconds;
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
  // `affectsFrameHooks` false: the change cannot alter which components the frame's hook passes
  // call, or their order (enabling, or moving an object below which no component has a hook).
  void MarkStructureChanged(bool affectsFrameHooks = true) {
    ++structureVersion_;
    if (affectsFrameHooks) ++hookStructureVersion_;
  }
  // Changes whenever objects, components, parents, sibling order, activation or enabling change:
  // caches of what the scenes hold compare it to know they are stale.
  uint64_t structureVersion() const { return structureVersion_; }
  // A component was enabled or disabled: a structure change that neither the hook lists (they
  // hold disabled components too) nor the look-ups by class (they ignore enabling) care about.
  void NoteEnablingChanged();

  // What FindObjectsOfType found for one class, kept until a change of the structure that can
  // alter it: one that involves a component of the class.
  struct TypeLookup {
    uint64_t version = 0;      // structureVersion() as of which `found` holds
    std::vector<void*> found;  // the class's pointers, in the walk's order
    bool (*isOfClass)(const Component&) = nullptr;
  };
  TypeLookup& typeLookup(ClassIndex type, bool includeInactive) {
    const size_t slot = size_t{type} * 2 + (includeInactive ? 1 : 0);
    if (slot >= typeLookups_.size()) typeLookups_.resize(slot + 1);
    return typeLookups_[slot];
  }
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
  // Adds the hook components of go's active subtree to the hook lists, in hierarchy order;
  // returns whether the subtree is known to hold no component with a frame hook.
  bool CollectHooks(GameObject& go);
  void ProcessDestroyQueue();
  void DestroyNow(Object* o);
  void MarkDestroyPendingTree(Object& o);
  void CallDisableAndDestroy(GameObject& go);
  void FreeGameObject(GameObject& go);
  void DestroySceneObjects(Scene& scene);
  void UnloadSceneNow(Scene& scene);
  void AwakeSubtree(GameObject& go);
  // Whether a component on go or below it has a frame hook (FixedUpdate, Update, LateUpdate).
  static bool HasFrameHooksBelow(const GameObject& go);
  // After a change that only `touches` can tell apart: look-ups it cannot alter stay current.
  template <class F>
  void KeepLookupsUntouched(uint64_t before, F&& touches);
  void UpdateActiveInHierarchy(GameObject& go, std::vector<GameObject*>& becameActive,
                               std::vector<GameObject*>& becameInactive);

  TimeState time_;
  double fixedAccumulator_ = 0;
  MainThreadQueue queue_;
  Scheduler scheduler_;
  struct SystemEntry {
    std::unique_ptr<EngineSystem> system;
    uint8_t hooks = kEverySystemHook;       // the frame hooks its class overrides
    ClassIndex classIndex = kNoClassIndex;  // its exact class
    double seconds = 0;                     // in its hooks while profiling
  };
  // Calls one frame hook of every system that has it (by index: a hook may add a system).
  template <class F>
  void ForEachSystem(SystemHook hook, F&& call);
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
  uint64_t hookStructureVersion_ = 1;  // moved by the changes that can alter the hook lists
  uint64_t snapshotVersion_ = 0;       // hookStructureVersion_ when the hook lists were taken
  // By class index, twice: [2 * index] active objects only, [2 * index + 1] inactive ones too.
  // A deque, so that a look-up handed out stays where it is while others are added.
  std::deque<TypeLookup> typeLookups_;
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
// Every such component, in that order. The engine keeps what it found for each class until the
// structure of the scenes changes, so asking again walks nothing; the overload that fills a list
// the caller keeps allocates nothing either.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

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
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
  out.clear();
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  Engine::TypeLookup& lookup = e->typeLookup(ClassIndexOfType<T>(), includeInactive);
  lookup.isOfClass = [](const Component& c) { return c.As<T>() != nullptr; };
  if (lookup.version != e->structureVersion()) {
    lookup.found.clear();
    detail::VisitLoadedObjects(includeInactive, [&](GameObject& go) {
      for (const auto& c : go.components())
        if (auto t = c->As<T>(); t && !c->IsDestroyPending())
          lookup.found.push_back(static_cast<void*>(t));
      return true;
    });
    lookup.version = e->structureVersion();
  }
  for (void* p : lookup.found) out.push_back(static_cast<T*>(p));
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  FindObjectsOfType(out, includeInactive);
  return out;
}

}  // namespace spokes
