#include "riding/ai/AIDriver.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "riding/BicycleController.h"
#include "riding/ai/AINode.h"
#include "riding/ai/DrivingRules.h"

namespace spokes {

using DrivingRules::FlatDistance;

namespace {

constexpr int kMaxLookAheadNodes = 16;
constexpr float kTeleport = 6;         // moved farther than this in one step: it was put somewhere
constexpr float kProgressStep = 0.5f;  // metres closer to its node that count as progress
constexpr float kPassingReach = 3;     // a node is passed by crossing its plane this near it

AINode* NodeOf(Transform* t) {
  return t ? t->gameObject()->GetComponent<AINode>() : nullptr;
}

Transform* NextOf(Transform* t) {
  AINode* node = NodeOf(t);
  return node ? node->nextNode.get() : nullptr;
}

Vector3 Flat(const Vector3& v) {
  return {v.x, 0, v.z};
}

// The players' bicycles (the engine keeps the look-up; the list is reused, so a step allocates
// nothing).
const std::vector<BicycleController*>& Bicycles() {
  static std::vector<BicycleController*> found;
  FindObjectsOfType(found);
  return found;
}

}  // namespace

void AIDriver::SetNextNode(Transform* node) {
  nextNode_ = node;
  firstNode_ = node;
  lastNode_ = nullptr;
  bestDistance_ = std::numeric_limits<float>::infinity();
  sinceProgress_ = 0;
}

DrivingControls* AIDriver::Controls() {
  return gameObject()->GetComponent<DrivingControls>();
}

void AIDriver::Awake() {
  // Drivers of an engine that is gone read as none: drop them with this one's arrival.
  drivers_.erase(
      std::remove_if(drivers_.begin(), drivers_.end(), [](const Ref<AIDriver>& d) { return !d; }),
      drivers_.end());
  drivers_.emplace_back(this);
}

void AIDriver::OnDestroy() {
  drivers_.erase(std::remove_if(drivers_.begin(), drivers_.end(),
                                [&](const Ref<AIDriver>& d) { return !d || d.get() == this; }),
                 drivers_.end());
}

void AIDriver::OnEnable() {
  if (!firstNode_) firstNode_ = nextNode_;
  hasLastPosition_ = false;
  sinceProgress_ = sinceUpright_ = sinceOnPath_ = 0;
  bestDistance_ = std::numeric_limits<float>::infinity();
  if (DrivingControls* c = Controls()) {
    startPosition_ = c->DrivingPosition();
    startForward_ = c->DrivingForward();
  }
}

void AIDriver::OnDisable() {
  if (DrivingControls* c = Controls()) Release(*c);
  wantedSpeed_ = 0;
}

void AIDriver::Release(DrivingControls& controls) {
  if (!driving_) return;
  controls.SetDriving(0, 0, 0);
  driving_ = false;
}

void AIDriver::FixedUpdate() {
  DrivingControls* controls = Controls();
  if (!controls) return;
  if (!nextNode_) {  // never given one, or told to stop
    Release(*controls);
    return;
  }
  const Vector3 position = controls->DrivingPosition();
  if (hasLastPosition_ && FlatDistance(position, lastPosition_) > kTeleport) Resync(position);
  lastPosition_ = position;
  hasLastPosition_ = true;

  // Every node reached or passed this step moves the target on (a fast rider may pass two).
  for (int guard = 0; guard < kMaxLookAheadNodes && nextNode_; ++guard) {
    Transform* node = nextNode_.get();
    const Vector3 at = node->position();
    const float away = FlatDistance(position, at);
    const bool near = away < reachRadius;
    const bool close = away < reachRadius + kPassingReach;
    const bool crossed = close && glm::dot(Flat(position - at), Flat(node->forward())) > 0;
    // Left beside or behind it, close by: riding on is better than circling back for it.
    const bool behind =
        close && glm::dot(Flat(at - position), Flat(controls->DrivingForward())) < 0;
    if (!near && !crossed && !behind) break;
    Reached(node);
  }
  if (!nextNode_) {  // the end of an open chain
    Release(*controls);
    return;
  }

  const float speed = controls->DrivingSpeed();
  const Vector3 forward = controls->DrivingForward();
  const Vector3 aim = Avoid(position, forward, AimPoint(position, speed));
  const float headingError = DrivingRules::HeadingError(forward, aim - position);
  wantedSpeed_ = DrivingRules::HeadingSpeed(headingError, fullSteerAngle, PlanSpeed(position),
                                            turnAroundSpeed);
  const float steer = DrivingRules::SteerFor(headingError, fullSteerAngle);
  float throttle = 0, brake = 0;
  if (speed < wantedSpeed_ - 0.2f)
    throttle = 1;
  else if (speed > wantedSpeed_ + 0.3f)
    brake = std::clamp(speed - wantedSpeed_, 0.0f, 1.0f);
  controls->SetDriving(throttle, brake, steer);
  driving_ = true;
  WatchProgress(*controls, position);
}

void AIDriver::Reached(Transform* node) {
  ++nodesReached;
  failedRecoveries_ = 0;
  lastNode_ = node;
  nextNode_ = NextOf(node);
  if (nextNode_ && nextNode_ == firstNode_) ++laps;
  bestDistance_ = std::numeric_limits<float>::infinity();
  sinceProgress_ = 0;
}

void AIDriver::Resync(const Vector3& position) {
  // The nearest node of the chain, and on from it if the vehicle already stands past it.
  Transform* start = nextNode_.get();
  Transform* nearest = start;
  float best = std::numeric_limits<float>::infinity();
  Transform* t = start;
  for (int i = 0; t && i < 10000; ++i) {
    const float d = FlatDistance(position, t->position());
    if (d < best) {
      best = d;
      nearest = t;
    }
    t = NextOf(t);
    if (t == start) break;
  }
  if (!nearest) return;
  if (glm::dot(Flat(position - nearest->position()), Flat(nearest->forward())) > 0 &&
      NextOf(nearest)) {
    lastNode_ = nearest;
    nextNode_ = NextOf(nearest);
  } else {
    nextNode_ = nearest;
    if (AINode* n = NodeOf(nearest)) lastNode_ = n->previousNode;
  }
  bestDistance_ = std::numeric_limits<float>::infinity();
  sinceProgress_ = 0;
}

float AIDriver::NodeLimit(const AINode* node, const AINode::Shape* shape) const {
  float limit = topSpeed;
  if (node && node->speed > 0) limit = node->speed * pace;
  if (node && node->braking && node->speed <= 0) limit = std::min(limit, brakingSpeed);
  if (shape && shape->turns)
    limit = std::min(limit, DrivingRules::TurnSpeed(shape->turnRadius, grip));
  return limit;
}

float AIDriver::PlanSpeed(const Vector3& position) const {
  // The least of the approach speeds, as the least of their squares: one root for the lot.
  float wanted = std::numeric_limits<float>::infinity();
  float distance = FlatDistance(position, nextNode_->position());
  const AINode* node = NodeOf(nextNode_.get());
  for (int i = 0; i < kMaxLookAheadNodes; ++i) {
    const AINode::Shape* shape = node ? &node->shape() : nullptr;
    // Down to the node's pace by the time it counts as reached.
    wanted = std::min(wanted, DrivingRules::ApproachSpeedSquared(
                                  NodeLimit(node, shape), distance - reachRadius, deceleration));
    if (!shape || !shape->hasNext || distance > lookAhead) break;
    distance += shape->toNext;
    node = node->next();  // none when the next node's object has no AINode: it asks top speed
  }
  return std::isfinite(wanted) ? std::sqrt(wanted) : topSpeed;
}

Vector3 AIDriver::AimPoint(const Vector3& position, float speed) const {
  // A point along the chain ahead, farther the faster it goes: it cuts no corner by much and
  // does not weave between close nodes.
  float left = std::clamp(speed * 0.8f, 3.0f, 9.0f);
  Vector3 from = position;
  Transform* t = nextNode_.get();
  for (int i = 0; t && i < kMaxLookAheadNodes; ++i) {
    const Vector3 to = t->position();
    const float d = FlatDistance(from, to);
    if (d >= left) return from + (to - from) * (left / d);
    left -= d;
    from = to;
    t = NextOf(t);
  }
  return from;
}

Vector3 AIDriver::Avoid(const Vector3& position, const Vector3& forward, const Vector3& aim) const {
  const Vector3 ahead = glm::normalize(Flat(forward) + Vector3(0, 1e-6f, 0));
  const Vector3 right{ahead.z, 0, -ahead.x};
  const Transform* self = transform();
  float closest = avoidDistance;
  float side = 0;
  auto consider = [&](const Vector3& other) {
    const Vector3 rel = Flat(other - position);
    const float along = glm::dot(rel, ahead), across = glm::dot(rel, right);
    if (along <= 0.5f || along >= closest || std::abs(across) > 1.6f) return;
    closest = along;
    side = across >= 0 ? -1.0f : 1.0f;  // pass on the side away from it
  };
  for (const Ref<AIDriver>& d : drivers_)
    if (d && d.get() != this && d->transform() != self) consider(d->transform()->position());
  for (const BicycleController* b : Bicycles())
    if (b->transform() != self) consider(b->transform()->position());
  return side == 0 ? aim : aim + right * (side * avoidOffset);
}

void AIDriver::WatchProgress(DrivingControls& controls, const Vector3& position) {
  const float dt = Time::fixedDeltaTime();
  sinceUpright_ = controls.DrivingUpright() ? 0 : sinceUpright_ + dt;
  const Vector3 from = lastNode_ ? lastNode_->position() : startPosition_;
  const bool onPath =
      DrivingRules::DistanceOffSegment(position, from, nextNode_->position()) < offPathDistance;
  sinceOnPath_ = onPath ? 0 : sinceOnPath_ + dt;
  const float d = FlatDistance(position, nextNode_->position());
  if (d < bestDistance_ - kProgressStep || !std::isfinite(bestDistance_)) {
    bestDistance_ = d;
    sinceProgress_ = 0;
  } else {
    sinceProgress_ += dt;
  }
  if (sinceUpright_ >= fallenSeconds || sinceProgress_ >= stuckSeconds ||
      sinceOnPath_ >= offPathSeconds)
    Recover(controls);
}

void AIDriver::Recover(DrivingControls& controls) {
  ++recoveries;
  const Vector3 at = controls.DrivingPosition();
  const char* why = sinceUpright_ >= fallenSeconds   ? "fallen"
                    : sinceOnPath_ >= offPathSeconds ? "off its path"
                                                     : "stuck";
  Log::Info(
      "AIDriver on '{}': {} at ({:.1f}, {:.1f}, {:.1f}) heading for node '{}'; put back at '{}'",
      gameObject()->name, why, at.x, at.y, at.z, nextNode_->gameObject()->name,
      lastNode_ ? lastNode_->gameObject()->name : "the start");
  // Put back at the same node again and again (a steep or banked stretch): go back one node more
  // each time, up to a few.
  for (int k = 0; k < std::min(failedRecoveries_, 4) && lastNode_; ++k)
    if (AINode* n = NodeOf(lastNode_.get()); n && n->previousNode) lastNode_ = n->previousNode;
  ++failedRecoveries_;
  if (lastNode_) {
    const Vector3 at = lastNode_->position();
    Transform* next = NextOf(lastNode_.get());
    const Vector3 toward = next ? Flat(next->position() - at) : Flat(lastNode_->forward());
    controls.RecoverTo(at, glm::length(toward) > 1e-4f ? glm::normalize(toward) : startForward_);
    nextNode_ = next ? next : nextNode_.get();
  } else {
    controls.RecoverTo(startPosition_, startForward_);
  }
  lastPosition_ = controls.DrivingPosition();
  bestDistance_ = std::numeric_limits<float>::infinity();
  sinceProgress_ = sinceUpright_ = sinceOnPath_ = 0;
}

void AIDriver::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("topSpeed", topSpeed);
  v.Field("pace", pace);
  v.Field("grip", grip);
  v.Field("deceleration", deceleration);
  v.Field("brakingSpeed", brakingSpeed);
  v.Field("reachRadius", reachRadius);
  v.Field("lookAhead", lookAhead);
  v.Field("fullSteerAngle", fullSteerAngle);
  v.Field("stuckSeconds", stuckSeconds);
  v.Field("fallenSeconds", fallenSeconds);
  v.Field("avoidDistance", avoidDistance);
  v.Field("avoidOffset", avoidOffset);
  v.Field("turnAroundSpeed", turnAroundSpeed);
  v.Field("offPathDistance", offPathDistance);
  v.Field("offPathSeconds", offPathSeconds);
  v.Field("nextNode", nextNode_);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::AIDriver);
