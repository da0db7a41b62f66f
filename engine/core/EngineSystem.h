#pragma once
// A module that plugs into the frame loop (physics, animation, rendering, input, audio, UI, scene
// loading).
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace spokes {

class Scene;

// The frame's system hooks, as bits of the mask the engine keeps for each system.
enum SystemHook : uint8_t {
  kInputPollHook = 1,
  kPhysicsStepHook = 2,
  kAnimateHook = 4,
  kLateUpdateSystemHook = 8,
  kRenderHook = 16,
  kFrameEndHook = 32,
  kEverySystemHook = 63,
};

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnInputPoll() {}                       // frame phase 1
  virtual void OnPhysicsStep(float dt) { (void)dt; }  // each fixed step, after every FixedUpdate
  virtual void OnAnimate() {}     // phase 5, before every LateUpdate (poses the rigs)
  virtual void OnLateUpdate() {}  // after every LateUpdate (UI layout and events)
  virtual void OnRender() {}      // phase 6, before end-of-frame routines
  virtual void OnFrameEnd() {}    // after deferred destruction
  virtual void OnSceneUnloaded(Scene& scene) { (void)scene; }
};

// The frame hooks that class T overrides (SystemHook bits), for a system whose class is exactly T;
// a system of a class derived from T may override more, so it gets them all.
template <class T>
uint8_t SystemHooksOf(const EngineSystem& system) {
  if (typeid(system) != typeid(T)) return kEverySystemHook;
  using Plain = void (EngineSystem::*)();
  auto has = [](bool plain, SystemHook bit) { return plain ? 0 : bit; };
  return static_cast<uint8_t>(
      has(std::is_same_v<decltype(&T::OnInputPoll), Plain>, kInputPollHook) |
      has(std::is_same_v<decltype(&T::OnPhysicsStep), void (EngineSystem::*)(float)>,
          kPhysicsStepHook) |
      has(std::is_same_v<decltype(&T::OnAnimate), Plain>, kAnimateHook) |
      has(std::is_same_v<decltype(&T::OnLateUpdate), Plain>, kLateUpdateSystemHook) |
      has(std::is_same_v<decltype(&T::OnRender), Plain>, kRenderHook) |
      has(std::is_same_v<decltype(&T::OnFrameEnd), Plain>, kFrameEndHook));
}

}  // namespace spokes
