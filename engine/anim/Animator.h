#pragma once
// Animator: plays an AnimatorController on the skeleton below `skeleton` (this object when unset).
// Game code sets parameters by name in its Update; the animation system then advances the graph
// by the frame's game time (transitions, clip events) at the animation pass (see the frame order
// above Engine::Frame). The pose itself, the blended local pose of every bone below the skeleton
// root with the rig constraints that bend those bones applied over it, is written when something
// first reads or writes a bone, or anything below one, after that pass (see DeferredPose): the
// renderer, a prop in a hand, a test. A skeleton nobody looks at costs only its graph. Bones no
// clip moves get their rest pose back every time, so constraints never build on an older result.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/DeferredPose.h"
#include "engine/core/Transform.h"

namespace spokes {

class Animator : public Component, public DeferredPose {
  SPOKES_COMPONENT(Animator)
 public:
  Ref<AnimatorController> controller;
  Ref<Transform> skeleton;  // root of the animated bones; this object when unset

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  ~Animator() override;

  // Parameters by name. An unknown name, or one of another type, is logged once and ignored.
  void SetFloat(const std::string& name, float value);
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  float GetFloat(const std::string& name) const;
  bool GetBool(const std::string& name) const;

  // Name of the first clip playing on the base layer: the current state's clip, which during a
  // transition is still the state being left. Empty when nothing plays.
  const std::string& currentClipName() const;
  const std::string& currentStateName() const;
  const std::string& nextStateName() const;  // the transition's target, or empty
  bool isInTransition() const { return next_ >= 0; }
  float currentStateTime() const { return time_; }  // seconds the current state has played

  // Advances the graph by `dt` seconds and leaves the pose pending (the animation system's pass).
  void Advance(float dt);
  // Advances the graph and writes the pose at once.
  void Evaluate(float dt);
  // Whether the controller and its clips were sound and the bones found. The animator binds on its
  // first use, taking the bones' poses then as their rest pose; a bad graph is logged once.
  bool ready() const { return bound_; }

 private:
  struct Value {
    bool isFloat = true;
    bool isTrigger = false;
    float f = 0;
    bool b = false;
  };
  struct Channel {  // one track of one state's clip, bound to a bone
    size_t bone;
    size_t track;
    ClipProperty property;
  };
  struct Bone {
    Ref<Transform> transform;
    Vector3 restPosition, restScale;
    Quaternion restRotation;
  };
  struct Pose {
    std::vector<Vector3> position, scale;
    std::vector<Quaternion> rotation;
  };

  bool Bind();
  // The bones' pose, then every enabled constraint that bends one of them, in the rig's order.
  void WritePose() override;
  void ReleaseBones();
  Value* FindValue(const std::string& name, bool wantFloat, const char* operation);
  const Value* FindValue(const std::string& name) const;
  // A transition with the names it holds looked up when the animator binds, so that choosing
  // one, every frame, compares no strings.
  struct Route {
    enum class Test : uint8_t { Greater, Less, If, IfNot, None };
    struct Condition {
      int parameter = -1;  // index of the controller's parameter, -1 when it names none
      Test test = Test::None;
      float threshold = 0;
    };
    bool fromAny = false;
    int from = -1, to = -1;  // the first state of that name, -1 when none has it
    std::vector<Condition> conditions;
  };
  void BuildRoutes() const;
  bool ConditionsHold(const AnimatorTransition& t, const Route& r) const;
  int PickTransition() const;
  void Begin(const AnimatorTransition& t);
  void SamplePose(int state, float seconds, Pose& out) const;
  void FireEvents(int state, float from, float to);
  void Warn(const std::string& what) const;

  bool bound_ = false;
  bool bindTried_ = false;
  std::vector<Bone> bones_;
  std::vector<std::vector<Channel>> channels_;  // per state
  std::vector<Value> values_;                   // per controller parameter
  mutable std::vector<Route> routes_;           // per controller transition
  mutable std::vector<int>
      stateNames_;  // per state: the first state with its name (names compare so)
  int current_ = -1, next_ = -1;
  float time_ = 0, nextTime_ = 0;  // seconds played in the current and the next state
  float fade_ = 0, fadeDuration_ = 0;
  mutable std::vector<std::string> warned_;
  Pose pose_, nextPose_;
};

}  // namespace spokes
