/*
 * Plays a controller's state graph on a skeleton in two halves: Advance moves the clocks, takes
 * transitions and fires clip events, and WritePose samples the clips and writes the bones. Bind
 * has to succeed first; it is tried on the first Advance or parameter setter, checks the graph and
 * resolves bone names to indices. Both halves share current_, next_ and their times. next_ is -1
 * outside a crossfade, and while one runs no other transition is picked. Setters change values_,
 * which the next pick tests.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/RigConstraint.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/math/Euler.h"
#include "engine/math/Quat.h"

namespace spokes {

void Animator::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("controller", controller);
  v.Field("skeleton", skeleton);
}

void Animator::OnEnable() {
  AnimationRegistry::Add(this);
}
void Animator::OnDisable() {
  // Must come before the removal.
  ResolvePose();  // worked out while it was enabled: still the pose of this frame
  AnimationRegistry::Remove(this);
}
// The transforms can outlive this animator, so their pointers to it are cleared here.
Animator::~Animator() {
  AnimationRegistry::Remove(this);
  ReleaseBones();
}

void Animator::ReleaseBones() {
  // Bones may have been destroyed, or may belong to a nested animator's pose; only those still
  // pointing at this one are reset.
  for (const Bone& b : bones_)
    if (Transform* t = b.transform.get(); t && t->deferredPose() == this)
      t->SetDeferredPose(nullptr);
}

namespace {

// Every transform below (and including) root, with its path relative to root.
void CollectBones(Transform* t, const std::string& path, std::vector<Transform*>& bones,
                  std::map<std::string, size_t>& byPath) {
  // The index stored is the bone's place in bones, so both must grow together. When siblings share
  // a name, emplace keeps the first; the later one is still listed but no track can name it.
  byPath.emplace(path, bones.size());
  bones.push_back(t);
  for (Transform* child : t->children())
    CollectBones(child,
                 path.empty() ? child->gameObject()->name : path + "/" + child->gameObject()->name,
                 bones, byPath);
}

}  // namespace

// Gathers every problem before logging, so one run shows them all. A failure leaves bindTried_
// set, which stops Advance and the setters from trying again and repeating the errors each frame.
bool Animator::Bind() {
  bindTried_ = true;
  bound_ = false;
  const std::string where = "Animator on '" + gameObject()->name + "'";
  if (!controller) {
    Log::Error("{}: field 'controller': no AnimatorController", where);
    return false;
  }
  const std::string graph = where + ", controller '" + controller->gameObject()->name + "'";
  std::vector<std::string> problems = controller->Problems();
  Transform* root = skeleton ? skeleton.get() : transform();
  std::vector<Transform*> transforms;
  std::map<std::string, size_t> byPath;
  CollectBones(root, "", transforms, byPath);

  std::vector<std::vector<Channel>> channels(controller->states.size());
  for (size_t s = 0; s < controller->states.size(); ++s) {
    const AnimationClip* clip = controller->states[s].clip.get();
    if (!clip) continue;
    for (size_t i = 0; i < clip->tracks.size(); ++i) {
      auto it = byPath.find(clip->tracks[i].bone);
      // A missing bone is recorded as a problem, so a single misspelt path keeps the whole graph
      // from binding.
      if (it == byPath.end()) {
        problems.push_back("clip '" + clip->clipName() + "', field 'tracks[" + std::to_string(i) +
                           "].bone': no bone '" + clip->tracks[i].bone + "' below '" +
                           root->gameObject()->name + "'");
        continue;
      }
      channels[s].push_back({it->second, i, AnimationClip::PropertyOf(clip->tracks[i])});
    }
  }
  if (!problems.empty()) {
    for (const std::string& p : problems) Log::Error("{}: {}", graph, p);
    return false;
  }

  // Has to run before the list is cleared, since it finds the old bones through it.
  ReleaseBones();
  bones_.clear();
  for (Transform* t : transforms) {
    // The local pose at binding becomes the rest pose, which SamplePose uses for whatever a clip
    // does not animate.
    bones_.push_back({t, t->localPosition(), t->localScale(), t->localRotation()});
    // A bone of another animator's skeleton (one nested in this one) stays with that one.
    if (!t->deferredPose()) t->SetDeferredPose(this);
  }
  channels_ = std::move(channels);
  values_.clear();
  for (const AnimatorParameter& p : controller->parameters)
    values_.push_back({p.type == "float", p.type == "trigger", p.defaultFloat, p.defaultBool});
  BuildRoutes();
  current_ = controller->defaultState.empty() ? 0 : controller->FindState(controller->defaultState);
  next_ = -1;
  time_ = nextTime_ = fade_ = 0;
  bound_ = true;
  return true;
}

// Logs each distinct message once per animator, so a wrong name used every frame does not flood
// the log.
void Animator::Warn(const std::string& what) const {
  if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
  warned_.push_back(what);
  Log::Error("Animator on '{}': {}", gameObject() ? gameObject()->name : std::string("?"), what);
}

// Never binds, so the getters give 0 or false before the first Advance or setter.
const Animator::Value* Animator::FindValue(const std::string& name) const {
  if (!bound_) return nullptr;
  const int i = controller->FindParameter(name);
  return i < 0 ? nullptr : &values_[static_cast<size_t>(i)];
}

Animator::Value* Animator::FindValue(const std::string& name, bool wantFloat,
                                     const char* operation) {
  // Binding fills values_ with the defaults, so it has to happen before a value is stored; a
  // parameter set ahead of the first frame is then kept.
  if (!bindTried_) Bind();
  if (!bound_) return nullptr;
  auto* v = const_cast<Value*>(static_cast<const Animator*>(this)->FindValue(name));
  if (!v) {
    Warn(std::string(operation) + ": no parameter '" + name + "'");
    return nullptr;
  }
  // Only float against non-float is told apart: SetBool also accepts a trigger, and SetTrigger a
  // bool.
  if (v->isFloat != wantFloat) {
    Warn(std::string(operation) + ": parameter '" + name + "' is of another type");
    return nullptr;
  }
  return v;
}

void Animator::SetFloat(const std::string& name, float value) {
  if (Value* v = FindValue(name, true, "SetFloat")) v->f = value;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Value* v = FindValue(name, false, "SetBool")) v->b = value;
}
void Animator::SetTrigger(const std::string& name) {
  if (Value* v = FindValue(name, false, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Value* v = FindValue(name, false, "ResetTrigger")) v->b = false;
}
float Animator::GetFloat(const std::string& name) const {
  const Value* v = FindValue(name);
  return v ? v->f : 0;
}
bool Animator::GetBool(const std::string& name) const {
  const Value* v = FindValue(name);
  return v && v->b;
}

// During a crossfade this is still the outgoing state's clip; current_ changes when the fade ends.
const std::string& Animator::currentClipName() const {
  static const std::string none;
  if (!bound_ || current_ < 0) return none;
  const AnimationClip* clip = controller->states[static_cast<size_t>(current_)].clip.get();
  return clip ? clip->clipName() : none;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  return bound_ && current_ >= 0 ? controller->states[static_cast<size_t>(current_)].name : none;
}

const std::string& Animator::nextStateName() const {
  static const std::string none;
  return bound_ && next_ >= 0 ? controller->states[static_cast<size_t>(next_)].name : none;
}

void Animator::BuildRoutes() const {
  using Test = Route::Test;
  stateNames_.clear();
  // State names go through the same FindState as the transitions' ends, so comparing the resulting
  // indices in PickTransition amounts to comparing names.
  for (const AnimatorState& state : controller->states)
    stateNames_.push_back(controller->FindState(state.name));
  routes_.clear();
  for (const AnimatorTransition& t : controller->transitions) {
    Route& r = routes_.emplace_back();
    r.fromAny = t.from == "Any";
    r.from = controller->FindState(t.from);
    r.to = controller->FindState(t.to);
    for (const AnimatorCondition& c : t.conditions)
      r.conditions.push_back({controller->FindParameter(c.parameter),
                              c.mode == "greater" ? Test::Greater
                              : c.mode == "less"  ? Test::Less
                              : c.mode == "if"    ? Test::If
                              : c.mode == "ifNot" ? Test::IfNot
                                                  : Test::None,
                              c.threshold});
  }
}

// All conditions must hold; a transition with neither conditions nor an exit time is taken at
// once.
bool Animator::ConditionsHold(const AnimatorTransition& t, const Route& r) const {
  using Test = Route::Test;
  for (const Route::Condition& c : r.conditions) {
    // A parameter name that was not found never lets the transition through.
    if (c.parameter < 0 || static_cast<size_t>(c.parameter) >= values_.size()) return false;
    const Value& v = values_[static_cast<size_t>(c.parameter)];
    // Both comparisons are strict: a value equal to the threshold satisfies neither greater nor
    // less.
    if (c.test == Test::Greater && !(v.f > c.threshold)) return false;
    if (c.test == Test::Less && !(v.f < c.threshold)) return false;
    if (c.test == Test::If && !v.b) return false;
    if (c.test == Test::IfNot && v.b) return false;
  }
  if (t.hasExitTime) {
    const AnimationClip* clip = controller->states[static_cast<size_t>(current_)].clip.get();
    // Exit time counts clip lengths, and time_ is not wrapped: 2.5 seconds into a 2 second clip is
    // 1.25, so a looping clip stays past an exit time of 0.9 once it is reached.
    if (time_ / clip->length < t.exitTime) return false;
  }
  return true;
}

int Animator::PickTransition() const {
  // A graph changed since binding (an editor at work) is looked up afresh.
  if (routes_.size() != controller->transitions.size() ||
      stateNames_.size() != controller->states.size())
    BuildRoutes();
  const int here = stateNames_[static_cast<size_t>(current_)];
  const auto& list = controller->transitions;
  for (int pass = 0; pass < 2; ++pass) {  // transitions from any state first, then from this one
    for (size_t i = 0; i < list.size(); ++i) {
      const Route& r = routes_[i];
      // An any-state transition into the current state is skipped, otherwise it would restart that
      // state for as long as its conditions held. Within a pass the first match in list order
      // wins.
      if (pass == 0 ? (!r.fromAny || r.to == here) : (r.fromAny || r.from != here)) continue;
      if (ConditionsHold(list[i], r)) return static_cast<int>(i);
    }
  }
  return -1;
}

void Animator::Begin(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {  // a transition uses up its triggers
    const int p = controller->FindParameter(c.parameter);
    // Bools keep their value. A trigger that this transition does not test also stays set until
    // another transition uses it or ResetTrigger clears it.
    if (p >= 0 && values_[static_cast<size_t>(p)].isTrigger)
      values_[static_cast<size_t>(p)].b = false;
  }
  const int to = controller->FindState(t.to);
  // Without a duration the state is switched at once and next_ stays -1, so fadeDuration_ is above
  // 0 whenever a fade runs.
  if (!(t.duration > 0)) {
    current_ = to;
    time_ = 0;
    return;
  }
  next_ = to;
  nextTime_ = 0;
  fade_ = 0;
  fadeDuration_ = t.duration;
}

void Animator::SamplePose(int state, float seconds, Pose& out) const {
  out.position.resize(bones_.size());
  out.rotation.resize(bones_.size());
  out.scale.resize(bones_.size());
  // Starts from the rest pose, so a bone left alone by this state returns to rest instead of
  // keeping what the previous state gave it.
  for (size_t i = 0; i < bones_.size(); ++i) {
    out.position[i] = bones_[i].restPosition;
    out.rotation[i] = bones_[i].restRotation;
    out.scale[i] = bones_[i].restScale;
  }
  const AnimationClip& clip = *controller->states[static_cast<size_t>(state)].clip;
  const float t = clip.LocalTime(seconds);
  // If two tracks move the same property of one bone, the later one wins.
  for (const Channel& c : channels_[static_cast<size_t>(state)]) {
    const Vector3 v = clip.Sample(c.track, t);
    switch (c.property) {
      case ClipProperty::Position:
        out.position[c.bone] = v;
        break;
      case ClipProperty::Rotation:
        out.rotation[c.bone] = Euler(v);
        break;
      case ClipProperty::Scale:
        out.scale[c.bone] = v;
        break;
    }
  }
}

// Takes unwrapped times and covers from up to but not including to. An event exactly on a frame
// boundary therefore fires once, in the later frame, and one at time 0 fires in the state's first
// step.
void Animator::FireEvents(int state, float from, float to) {
  const AnimationClip& clip = *controller->states[static_cast<size_t>(state)].clip;
  if (clip.events.empty() || !(to > from)) return;
  // Every component on the animator's object that has the operation is called, not just the first:
  // Invoke stands left of the ||, so an earlier success does not skip it.
  auto fire = [&](const std::string& function) {
    bool handled = false;
    for (Component* c : gameObject()->GetComponents<Component>())
      if (c != this && TypeRegistry::Get().HasMethod(*c, function))
        handled = TypeRegistry::Get().Invoke(*c, function, {}) || handled;
    if (!handled)
      Warn("clip '" + clip.clipName() + "': no component here has an operation '" + function + "'");
  };
  for (const ClipEvent& e : clip.events) {
    if (!clip.loop) {
      if (from <= e.time && e.time < to) fire(e.function);
      continue;
    }
    // Every pass of a looping clip over the event's time, at most a few per frame.
    const float first = std::floor(from / clip.length);
    // With a length of 2, an event at 0.5 and a step from 1.9 to 2.6, first is 0: 0.5 lies before
    // the step, 2.5 fires and 4.5 ends the loop.
    for (int k = 0; k < 8; ++k) {
      const float at = e.time + (first + static_cast<float>(k)) * clip.length;
      if (at >= to) break;
      if (at >= from) fire(e.function);
    }
  }
}

void Animator::Evaluate(float dt) {
  Advance(dt);
  ResolvePose();
}

void Animator::Advance(float dt) {
  if (!bindTried_) Bind();
  // Negative and NaN steps are refused. A step of 0 can still take a transition, but fires no
  // events.
  if (!bound_ || current_ < 0 || !(dt >= 0)) return;
  if (next_ < 0) {
    const int t = PickTransition();
    if (t >= 0) Begin(controller->transitions[static_cast<size_t>(t)]);
  }
  const float before = time_;
  time_ += dt * controller->states[static_cast<size_t>(current_)].speed;
  FireEvents(current_, before, time_);
  if (next_ >= 0) {
    const float nextBefore = nextTime_;
    nextTime_ += dt * controller->states[static_cast<size_t>(next_)].speed;
    FireEvents(next_, nextBefore, nextTime_);
    fade_ += dt;
    // The incoming state keeps the time it has already played. With a duration of 0.25 and steps
    // of 0.1 at speed 1, the third step ends the fade and the state goes on from 0.3 seconds.
    if (fade_ >= fadeDuration_) {
      current_ = next_;
      time_ = nextTime_;
      next_ = -1;
    }
  }
  if (Transform* root = bones_.empty() ? nullptr : bones_.front().transform.get()) DeferPose(*root);
}

void Animator::WritePose() {
  if (!bound_ || current_ < 0) return;
  SamplePose(current_, time_, pose_);
  if (next_ >= 0) {
    SamplePose(next_, nextTime_, nextPose_);
    // For example, 0.1 seconds into a 0.25 second fade the incoming pose weighs 0.4.
    const float w = std::clamp(fade_ / fadeDuration_, 0.0f, 1.0f);
    for (size_t i = 0; i < bones_.size(); ++i) {
      pose_.position[i] = pose_.position[i] + (nextPose_.position[i] - pose_.position[i]) * w;
      pose_.rotation[i] = Quat::Lerp(pose_.rotation[i], nextPose_.rotation[i], w);
      pose_.scale[i] = pose_.scale[i] + (nextPose_.scale[i] - pose_.scale[i]) * w;
    }
  }
  for (size_t i = 0; i < bones_.size(); ++i) {
    Transform* t = bones_[i].transform.get();
    if (!t) continue;  // a bone destroyed on its own
    t->SetLocalPosition(pose_.position[i]);
    t->SetLocalRotation(pose_.rotation[i]);
    t->SetLocalScale(pose_.scale[i]);
  }
  // A copy: a constraint may enable or disable others while it runs.
  const std::vector<RigConstraint*> constraints = AnimationRegistry::constraints();
  // Constraints adjust the finished animated pose, so they follow the bone writes. Every bone is
  // written afresh each time, so their corrections do not build up from frame to frame.
  for (RigConstraint* c : constraints)
    if (c->isActiveAndEnabled() && c->weight() > 0 && c->deferredPose() == this) c->Evaluate();
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::Animator);
