#pragma once
// A module that plugs into the frame loop (physics, animation, rendering, input, audio, UI, scene
// loading).
namespace spokes {

class Scene;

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

}  // namespace spokes
