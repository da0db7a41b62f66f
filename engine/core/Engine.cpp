#include "engine/core/Engine.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>

#include "engine/core/Asset.h"

namespace spokes {

namespace {
Engine*& CurrentSlot() {
  static Engine* current = nullptr;
  return current;
}
}  // namespace

Engine::Engine() {
  previous_ = CurrentSlot();
  CurrentSlot() = this;
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", Scene::Kind::Persistent, 0);
  templates_ = std::make_unique<Scene>("Templates", Scene::Kind::Templates, -1);
}

Engine::~Engine() {
  DestroyAll();
  systems_.clear();
  Assets::ClearCache();
  CurrentSlot() = previous_;
}

Engine& Engine::Current() {
  Engine* e = CurrentSlot();
  assert(e && "no Engine exists: create one before using scenes, time or components");
  return *e;
}

Engine* Engine::CurrentOrNull() {
  return CurrentSlot();
}

// ---- the frame ---------------------------------------------------------------------------------
//
// One frame runs these phases, in this order:
//   1. Input: every system's OnInputPoll (events are read, per-frame key states reset).
//   2. Fixed steps: Start of components that have not started yet (so no FixedUpdate ever runs
//      before its component's Start); then, while the accumulated scaled time holds a whole
//      fixed step (0.02 s), one fixed step: FixedUpdate of every live component, the physics
//      step with its trigger and collision reports (systems' OnPhysicsStep), then routines
//      waiting for the fixed step. A time scale of 0 accumulates nothing: no fixed steps.
//   3. Start of components that have not started, then Update of every live component.
//   4. Routines waiting for frames, game time, real time or a condition; delayed calls (Invoke);
//      the main-thread action queue.
//   5. Animation, then constraints, then the camera: systems' OnAnimate (every animator advances,
//      and its skeleton's pose, bent by the rig constraints towards their targets, is written the
//      first time a bone is read from then on); LateUpdate of every live component (so the chase
//      camera sees the finished pose); systems' OnLateUpdate (UI).
//   6. Rendering (systems' OnRender, windowed only), routines waiting for the end of the frame,
//      deferred destruction and scene unloading, then systems' OnFrameEnd (scene activation).
// Hook passes walk a snapshot of the components taken in hierarchy order (scenes in load order,
// then the persistent scene), so objects made or activated during a pass get their first calls
// in the next pass; destruction is always deferred to phase 6, so the snapshot stays valid.
void Engine::Frame(double realDelta) {
  if (realDelta < 0) realDelta = 0;
  inFrame_ = true;
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = static_cast<float>(realDelta);
  t.unscaledTime += realDelta;
  t.realtimeSinceStartup += realDelta;
  const double capped = std::min<double>(realDelta, t.maximumDeltaTime);
  t.deltaTime = static_cast<float>(capped * t.timeScale);
  t.time += t.deltaTime;

  // 1
  ForEachSystem(kInputPollHook, [](EngineSystem& s) { s.OnInputPoll(); });

  // 2
  TimeScripts([&] { RunStarts(); });
  fixedAccumulator_ += t.deltaTime;
  const double step = t.fixedDeltaTime;
  while (t.timeScale > 0 && fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    t.fixedTime += step;
    t.inFixedStep = true;
    TimeScripts([&] {
      ForEachLive(kFixedUpdateHook, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    });
    ForEachSystem(kPhysicsStepHook,
                  [&](EngineSystem& s) { s.OnPhysicsStep(static_cast<float>(step)); });
    TimeScripts([&] { scheduler_.ResumeFixed(); });
    t.inFixedStep = false;
  }

  // 3
  TimeScripts([&] {
    RunStarts();
    ForEachLive(kUpdateHook, "Update", [](Component& c) { c.Update(); });
  });

  // 4
  TimeScripts([&] {
    scheduler_.ResumeFrame();
    scheduler_.RunInvokes(t.time);
    queue_.Drain();
  });

  // 5
  ForEachSystem(kAnimateHook, [](EngineSystem& s) { s.OnAnimate(); });
  TimeScripts(
      [&] { ForEachLive(kLateUpdateHook, "LateUpdate", [](Component& c) { c.LateUpdate(); }); });
  ForEachSystem(kLateUpdateSystemHook, [](EngineSystem& s) { s.OnLateUpdate(); });

  // 6
  ForEachSystem(kRenderHook, [](EngineSystem& s) { s.OnRender(); });
  TimeScripts([&] { scheduler_.ResumeEndOfFrame(); });
  ProcessDestroyQueue();
  scheduler_.RemoveFinished();
  inFrame_ = false;
  ForEachSystem(kFrameEndHook, [](EngineSystem& s) { s.OnFrameEnd(); });
  ProcessDestroyQueue();  // scene activation may replace scenes
}

// By index: a system's hook may add a system, which joins the pass under way. A system whose
// class does not override the hook is neither called nor timed for it.
template <class F>
void Engine::ForEachSystem(SystemHook hook, F&& call) {
  using Clock = std::chrono::steady_clock;
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (!(systems_[i].hooks & hook)) continue;
    if (!profiling_) {
      call(*systems_[i].system);
      continue;
    }
    const Clock::time_point start = Clock::now();
    call(*systems_[i].system);
    systems_[i].seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
}

template <class F>
void Engine::TimeScripts(F&& run) {
  if (!profiling_) {
    run();
    return;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  run();
  scriptSeconds_ += std::chrono::duration<double>(Clock::now() - start).count();
}

void Engine::RunFrames(int n, double frameDuration) {
  for (int i = 0; i < n; ++i) Frame(frameDuration);
}

void Engine::RunSeconds(double seconds, double frameDuration) {
  if (!std::isfinite(seconds) || seconds < 0 || !std::isfinite(frameDuration) ||
      frameDuration <= 0) {
    Log::Error("Engine::RunSeconds: cannot run {} s in frames of {} s", seconds, frameDuration);
    return;
  }
  // Unscaled time, so that a paused game (time scale 0) still reaches the end.
  const double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Frame(frameDuration);
}

void Engine::RunStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].get();
    if (!c || c->started_ || c->IsDestroyPending() || !c->enabledState_) continue;
    c->started_ = true;
    RunHook(c, "Start", [&] { c->Start(); });
  }
  // Keep the ones that could not start yet (disabled or inactive): they start when enabled.
  std::erase_if(startQueue_, [](const Ref<Component>& r) {
    Component* c = r.get();
    if (!c || c->started_) {
      if (c) c->queuedForStart_ = false;
      return true;
    }
    return false;
  });
}

void Engine::RebuildSnapshot() {
  fixedUpdates_.clear();
  updates_.clear();
  lateUpdates_.clear();
  for (Scene* s : loadedScenes())
    for (Transform* root : s->roots_) CollectHooks(*root->gameObject());
  snapshotVersion_ = hookStructureVersion_;
}

bool Engine::CollectHooks(GameObject& go) {
  if (go.hooklessBelow_) return true;
  // An inactive subtree is not looked into, so it is not known to be hookless.
  if (!go.activeInHierarchy_) return false;
  bool hookless = true;
  for (auto& c : go.components_) {
    if (c.get() == go.transform_) continue;
    const uint8_t hooks = c->KnownFrameHooks();
    if (hooks == 0) continue;
    hookless = false;
    if (hooks & kFixedUpdateHook) fixedUpdates_.push_back(c.get());
    if (hooks & kUpdateHook) updates_.push_back(c.get());
    if (hooks & kLateUpdateHook) lateUpdates_.push_back(c.get());
  }
  for (Transform* child : go.transform_->children_)
    hookless = CollectHooks(*child->gameObject()) && hookless;
  go.hooklessBelow_ = hookless;
  return hookless;
}

namespace {
bool AnyComponentBelow(const GameObject& go, bool (*match)(const Component&)) {
  for (const auto& c : go.components())
    if (match(*c)) return true;
  for (const Transform* child : go.transform()->children())
    if (AnyComponentBelow(*child->gameObject(), match)) return true;
  return false;
}
}  // namespace

template <class F>
void Engine::KeepLookupsUntouched(uint64_t before, F&& touches) {
  for (TypeLookup& lookup : typeLookups_)
    if (lookup.version == before && lookup.isOfClass && !touches(lookup.isOfClass))
      lookup.version = structureVersion_;
}

void Engine::NoteEnablingChanged() {
  const uint64_t before = structureVersion_;
  MarkStructureChanged(false);
  KeepLookupsUntouched(before, [](auto) { return false; });
}

bool Engine::HasFrameHooksBelow(const GameObject& go) {
  if (go.hooklessBelow_) return false;
  for (const auto& c : go.components_) {
    if (c.get() == go.transform_) continue;
    if (c->KnownFrameHooks() != 0) return true;
  }
  for (const Transform* child : go.transform_->children_)
    if (HasFrameHooksBelow(*child->gameObject())) return true;
  return false;
}

template <class F>
void Engine::ForEachLive(FrameHook hook, const char* name, F&& call) {
  if (snapshotVersion_ != hookStructureVersion_) RebuildSnapshot();
  // Only the start of a pass rebuilds the snapshot, and nothing in it is freed before phase 6,
  // so components a hook adds or changes simply wait for the next pass.
  const std::vector<Component*>& live = hook == kFixedUpdateHook ? fixedUpdates_
                                        : hook == kUpdateHook    ? updates_
                                                                 : lateUpdates_;
  for (Component* c : live) {
    if (!c->enabledState_ || !c->started_ || c->IsDestroyPending()) continue;
    RunHook(c, name, [&] { call(*c); });
  }
}

// ---- scenes
// --------------------------------------------------------------------------------------

Scene& Engine::CreateScene(const std::string& name) {
  scenes_.push_back(std::make_unique<Scene>(name, Scene::Kind::Ordinary, nextSceneHandle_++));
  Scene& s = *scenes_.back();
  if (!activeScene_) activeScene_ = &s;
  MarkStructureChanged();
  return s;
}

std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->loaded_) out.push_back(s.get());
  out.push_back(persistent_.get());
  return out;
}

Scene* Engine::FindScene(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->loaded_ && s->name() == name) return s.get();
  return nullptr;
}

void Engine::UnloadScene(Scene& scene) {
  if (scene.kind() != Scene::Kind::Ordinary) {
    Log::Error("UnloadScene: '{}' cannot be unloaded", scene.name());
    return;
  }
  if (inFrame_) {
    if (std::find(unloadQueue_.begin(), unloadQueue_.end(), &scene) == unloadQueue_.end())
      unloadQueue_.push_back(&scene);
    return;
  }
  UnloadSceneNow(scene);
}

void Engine::UnloadSceneNow(Scene& scene) {
  EngineBusy busy;
  scene.loaded_ = false;
  DestroySceneObjects(scene);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->OnSceneUnloaded(scene);
  auto it =
      std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
  if (activeScene_ == &scene) activeScene_ = nullptr;
  if (it != scenes_.end()) scenes_.erase(it);
  if (!activeScene_ && !scenes_.empty()) activeScene_ = scenes_.front().get();
  MarkStructureChanged();
}

// ---- lifecycle
// -----------------------------------------------------------------------------------

void Engine::RefreshEnabledState(Component& c) {
  GameObject* go = c.gameObject_;
  const bool want = c.awoken_ && c.enabled_ && go && go->activeInHierarchy_ && go->scene_ &&
                    go->scene_->isLive() && !c.IsDestroyPending();
  if (want == c.enabledState_) return;
  c.enabledState_ = want;
  if (want) {
    if (!c.started_ && !c.queuedForStart_) {
      c.queuedForStart_ = true;
      startQueue_.push_back(&c);
    }
    RunHook(&c, "OnEnable", [&] { c.OnEnable(); });
  } else {
    RunHook(&c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void Engine::AwakeSubtree(GameObject& go) {
  if (!go.activeInHierarchy_) return;
  // Components added by an Awake are woken by AddComponent itself; iterate by index.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    if (c == go.transform_ || c->IsDestroyPending()) continue;
    if (!go.activeInHierarchy_) break;  // an Awake deactivated the object
    if (!c->awoken_) {
      c->awoken_ = true;
      RunHook(c, "Awake", [&] { c->Awake(); });
    }
    if (i < go.components_.size() && go.components_[i].get() == c) RefreshEnabledState(*c);
  }
  std::vector<Transform*> children = go.transform_->children_;
  for (Transform* child : children) AwakeSubtree(*child->gameObject());
}

void Engine::UpdateActiveInHierarchy(GameObject& go, std::vector<GameObject*>& becameActive,
                                     std::vector<GameObject*>& becameInactive) {
  Transform* p = go.transform_->parent_;
  const bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
  const bool now = go.activeSelf_ && parentActive && go.scene_ && go.scene_->isLive();
  if (now != go.activeInHierarchy_) {
    go.activeInHierarchy_ = now;
    (now ? becameActive : becameInactive).push_back(&go);
  }
  for (Transform* child : go.transform_->children_)
    UpdateActiveInHierarchy(*child->gameObject(), becameActive, becameInactive);
}

void Engine::Activate(GameObject& root) {
  EngineBusy busy;
  OnHierarchyChanged(root);
  // Objects made under a construction scope may already count as active; wake what is not awake.
  if (!constructing() && root.activeInHierarchy_) AwakeSubtree(root);
}

void Engine::OnHierarchyChanged(GameObject& go) {
  // A crown shown over the leader, a splash of mud: nothing below has a hook to call or to stop
  // calling, so the hook lists stay as they are.
  const uint64_t before = structureVersion_;
  MarkStructureChanged(HasFrameHooksBelow(go));
  KeepLookupsUntouched(before, [&](auto isOfClass) { return AnyComponentBelow(go, isOfClass); });
  if (constructing()) return;
  EngineBusy busy;
  std::vector<GameObject*> on, off;
  UpdateActiveInHierarchy(go, on, off);
  for (GameObject* g : off) {  // parents come first in the list
    for (auto& c : g->components_) {
      if (c.get() == g->transform_) continue;
      scheduler_.StopAll(*c);
      RefreshEnabledState(*c);
    }
  }
  // Wake parents before children; AwakeSubtree recurses, so start from the topmost ones.
  for (GameObject* g : on) {
    Transform* p = g->transform_->parent_;
    bool parentInList = p && std::find(on.begin(), on.end(), p->gameObject()) != on.end();
    if (!parentInList) AwakeSubtree(*g);
  }
  // Components already awake but disabled-by-hierarchy get OnEnable through AwakeSubtree too.
}

void Engine::OnComponentAdded(Component& c) {
  const bool hooked = c.KnownFrameHooks() != 0;
  if (hooked && c.gameObject_) c.gameObject_->ForgetHooklessBelow();
  const uint64_t before = structureVersion_;
  MarkStructureChanged(hooked);
  KeepLookupsUntouched(before, [&](auto isOfClass) { return isOfClass(c); });
  if (constructing()) return;
  EngineBusy busy;
  GameObject* go = c.gameObject_;
  if (!go || !go->activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    RunHook(&c, "Awake", [&] { c.Awake(); });
  }
  RefreshEnabledState(c);
}

// An object counts as destroyed, with its whole subtree, from the Destroy call on.
void Engine::MarkDestroyPendingTree(Object& o) {
  o.MarkDestroyPending();
  auto go = dynamic_cast<GameObject*>(&o);
  if (!go) return;
  for (auto& c : go->components_) c->MarkDestroyPending();
  for (Transform* ch : go->transform_->children_) MarkDestroyPendingTree(*ch->gameObject());
}

void Engine::Destroy(Object* o, float delay) {
  if (!o || o->IsDestroyPending()) return;
  if (dynamic_cast<Transform*>(o)) {
    Log::Error("Destroy: a Transform cannot be destroyed on its own; destroy its object");
    return;
  }
  if (delay > 0) {
    destroyQueue_.push_back({o->Handle(), time_.time + delay});
    return;
  }
  MarkDestroyPendingTree(*o);
  destroyQueue_.push_back({o->Handle(), -1});
  MarkStructureChanged();
  if (!inFrame_ && !detail::InEngineCode()) FlushDestroyed();
}

void Engine::FlushDestroyed() {
  if (flushing_) return;
  flushing_ = true;
  {
    EngineBusy busy;
    ProcessDestroyQueue();
  }
  flushing_ = false;
}

void Engine::ProcessDestroyQueue() {
  for (Scene* s : std::exchange(unloadQueue_, {})) UnloadSceneNow(*s);
  // Destruction callbacks may destroy more; loop until nothing due is left.
  for (int guard = 0; guard < 64; ++guard) {
    std::vector<PendingDestroy> due, later;
    for (auto& p : destroyQueue_) {
      if (!p.handle->object) continue;
      if (p.time >= 0 && p.time > time_.time) {
        later.push_back(p);
      } else {
        due.push_back(p);
      }
    }
    destroyQueue_ = std::move(later);
    if (due.empty()) break;
    for (auto& p : due) {
      Object* o = p.handle->object;
      if (!o) continue;
      if (p.time >= 0 && !o->IsDestroyPending()) MarkDestroyPendingTree(*o);  // delayed, now due
      DestroyNow(o);
    }
  }
}

void Engine::CallDisableAndDestroy(GameObject& go) {
  for (auto& c : go.components_) {
    if (c.get() == go.transform_) continue;
    scheduler_.StopAll(*c);
    scheduler_.CancelInvokes(*c, nullptr);
    if (c->enabledState_) {
      c->enabledState_ = false;
      RunHook(c.get(), "OnDisable", [&] { c->OnDisable(); });
    }
  }
  for (auto& c : go.components_) {
    if (c.get() == go.transform_) continue;
    if (c->awoken_) {
      c->awoken_ = false;  // OnDestroy runs once
      RunHook(c.get(), "OnDestroy", [&] { c->OnDestroy(); });
    }
  }
  std::vector<Transform*> children = go.transform_->children_;
  for (Transform* ch : children) CallDisableAndDestroy(*ch->gameObject());
}

// Every object of the scene goes at once: OnDisable and OnDestroy (never-woken objects, such as
// templates, get none), then the scene lets go of them all, without unlinking them one by one.
void Engine::DestroySceneObjects(Scene& scene) {
  std::vector<Transform*> roots = scene.roots_;
  for (Transform* r : roots) CallDisableAndDestroy(*r->gameObject());
  for (Transform* r : scene.roots_) MarkDestroyPendingTree(*r->gameObject());
  scene.roots_.clear();
  scene.objects_.clear();  // every Ref to them reads as none from here on
  MarkStructureChanged();
}

void Engine::FreeGameObject(GameObject& go) {
  std::vector<Transform*> children = go.transform_->children_;
  for (Transform* ch : children) FreeGameObject(*ch->gameObject());
  Scene* scene = go.scene_;
  if (Transform* p = go.transform_->parent_) std::erase(p->children_, go.transform_);
  go.transform_->parent_ = nullptr;
  go.transform_->MarkWorldPoseStale();
  std::unique_ptr<GameObject> owned = scene ? scene->Release(go) : nullptr;
  MarkStructureChanged();
  // `owned` frees the object and its components here; every Ref to them now reads as null.
}

void Engine::DestroyNow(Object* o) {
  if (auto go = dynamic_cast<GameObject*>(o)) {
    CallDisableAndDestroy(*go);
    if (go->scene_) FreeGameObject(*go);
    return;
  }
  auto c = dynamic_cast<Component*>(o);
  if (!c || !c->gameObject_) return;
  GameObject& go = *c->gameObject_;
  scheduler_.StopAll(*c);
  scheduler_.CancelInvokes(*c, nullptr);
  if (c->enabledState_) {
    c->enabledState_ = false;
    RunHook(c, "OnDisable", [&] { c->OnDisable(); });
  }
  if (c->awoken_) {
    c->awoken_ = false;
    RunHook(c, "OnDestroy", [&] { c->OnDestroy(); });
  }
  auto it = std::find_if(go.components_.begin(), go.components_.end(),
                         [&](auto& p) { return p.get() == c; });
  if (it != go.components_.end()) go.components_.erase(it);
  MarkStructureChanged();
}

void Engine::DontDestroyOnLoad(GameObject& go) {
  if (go.scene_ == persistent_.get()) return;
  if (go.transform_->parent_) {
    Log::Error("DontDestroyOnLoad: '{}' is not a root object; detach it first", go.name);
    return;
  }
  if (!go.scene_ || !go.scene_->isLive()) return;
  Scene& from = *go.scene_;
  std::erase(from.roots_, go.transform_);
  Scene::MoveSubtree(go, from, *persistent_);
  persistent_->roots_.push_back(go.transform_);
  MarkStructureChanged();
}

void Engine::DestroyAll() {
  inFrame_ = false;
  while (!scenes_.empty()) UnloadSceneNow(*scenes_.back());
  for (Scene* s : {persistent_.get(), templates_.get()}) DestroySceneObjects(*s);
  destroyQueue_.clear();
  startQueue_.clear();
  scheduler_.RemoveFinished();
  fixedUpdates_.clear();
  updates_.clear();
  lateUpdates_.clear();
  MarkStructureChanged();
}

namespace detail {

namespace {
int& EngineCodeDepth() {
  static int depth = 0;
  return depth;
}
}  // namespace

void EnterEngineCode() {
  ++EngineCodeDepth();
}

void LeaveEngineCode() {
  if (--EngineCodeDepth() > 0) return;
  Engine* e = Engine::CurrentOrNull();
  if (e && !e->inFrame()) e->FlushDestroyed();
}

bool InEngineCode() {
  return EngineCodeDepth() > 0;
}

void VisitLoadedObjects(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return;
  std::function<bool(GameObject&)> walk = [&](GameObject& go) {
    if (go.IsDestroyPending()) return true;
    if (!includeInactive && !go.activeInHierarchy()) return true;
    if (!visit(go)) return false;
    for (Transform* child : go.transform()->children())
      if (!walk(*child->gameObject())) return false;
    return true;
  };
  for (Scene* s : e->loadedScenes())
    for (Transform* root : s->roots())
      if (!walk(*root->gameObject())) return;
}
}  // namespace detail

}  // namespace spokes
