#pragma once
// AnimatorController: the graph an Animator plays, written in a template file. States play clips;
// transitions move between states when their conditions on the parameters hold, blending over a
// duration in seconds. A transition "from": "Any" may leave every state but its own target.
//   "parameters": [{"name": "Speed", "type": "float"}, {"name": "isAirborne", "type": "bool"}],
//   "states": [{"name": "Idle", "clip": {"template": "Riders/Clips/Idle"}}],
//   "defaultState": "Idle",
//   "transitions": [{"from": "Idle", "to": "Ride", "duration": 0.3,
//                    "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]}]
// Condition modes: "greater", "less" (float), "if", "ifNot" (bool or trigger). With hasExitTime a
// transition also waits until the source state has played exitTime of its clip (1 = once).
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace spokes {

struct AnimatorParameter {
  std::string name;
  std::string type = "float";  // "float", "bool" or "trigger"
  float defaultFloat = 0;
  bool defaultBool = false;
  void Fields(FieldVisitor& v);
};

struct AnimatorState {
  std::string name;
  Ref<AnimationClip> clip;
  float speed = 1;  // playback rate
  void Fields(FieldVisitor& v);
};

struct AnimatorCondition {
  std::string parameter;
  std::string mode = "greater";
  float threshold = 0;
  void Fields(FieldVisitor& v);
};

struct AnimatorTransition {
  std::string from;  // a state's name, or "Any"
  std::string to;
  float duration = 0.25f;  // seconds of cross-fade
  bool hasExitTime = false;
  float exitTime = 1;  // in plays of the source clip
  std::vector<AnimatorCondition> conditions;
  void Fields(FieldVisitor& v);
};

class AnimatorController : public Component {
  SPOKES_COMPONENT(AnimatorController)
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::string defaultState;  // the first state when empty
  std::vector<AnimatorTransition> transitions;

  void Fields(FieldVisitor& v) override;

  // Index of the state named `name`, or -1.
  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;
  // Every problem of the graph, naming the field ("transitions[3].to: no state 'Rid'"), including
  // the problems of the clips it plays; empty when it can be played.
  std::vector<std::string> Problems() const;
};

}  // namespace spokes
