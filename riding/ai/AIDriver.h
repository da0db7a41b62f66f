#pragma once
// AIDriver: drives whatever DrivingControls its object has along a chain of AINodes. It heads for
// the node it is given (SetNextNode) and, on reaching a node, for that node's nextNode. It looks
// ahead along the chain and slows in time for braking nodes, for the speed a node asks and for
// turns tighter than its grip allows; it steers round a rider close in front; and when it has
// made no progress for a few seconds, or lies fallen, it puts its vehicle back at the last node it
// passed, facing the next. Until it has a node it leaves the controls alone; disabled, or at the
// end of an open chain, it lets go of them once.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "riding/DrivingControls.h"
#include "riding/ai/AINode.h"

namespace spokes {

class AIDriver : public Behaviour {
  SPOKES_COMPONENT(AIDriver)
 public:
  // ---- configuration ----
  float topSpeed = 9;          // m/s where the path asks for nothing slower
  float pace = 1;              // this rider's share of the speeds the path's nodes ask
  float grip = 0.45f;          // sideways acceleration in g the driver trusts in a turn
  float deceleration = 3;      // m/s² it reckons on when slowing for what lies ahead
  float brakingSpeed = 5;      // m/s at a braking node that asks no speed of its own
  float reachRadius = 3.5f;    // a node this close (seen from above) counts as reached
  float lookAhead = 40;        // metres along the chain it reads turns and speeds from
  float fullSteerAngle = 25;   // heading error, degrees, that asks for full lock
  float stuckSeconds = 4;      // without getting closer to its node for this long: stuck
  float fallenSeconds = 1.5f;  // not upright for this long: fallen
  float avoidDistance = 9;     // metres ahead in which another rider is steered round
  float avoidOffset = 2.2f;    // how far to the side it aims to pass
  float turnAroundSpeed = 3;   // m/s while facing 90 degrees or more away from its way
  float offPathDistance = 9;   // metres off the line between its nodes that count as lost...
  float offPathSeconds = 2;    // ... for this long: put back

  // ---- what it has done (tests and reports read these) ----
  int nodesReached = 0;
  int laps = 0;        // times it came back to the node it was first given
  int recoveries = 0;  // times it was put back after being stuck or fallen

  // The node to head for; with none the driver lets go once if it was driving, and otherwise
  // leaves the controls alone.
  void SetNextNode(Transform* node);
  Transform* nextNode() const { return nextNode_.get(); }
  Transform* lastNode() const { return lastNode_.get(); }
  // The speed it wants now, m/s (after the last step).
  float wantedSpeed() const { return wantedSpeed_; }

  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Fields(FieldVisitor& v) override;

 private:
  DrivingControls* Controls();
  void Reached(Transform* node);
  void Resync(const Vector3& position);  // after the vehicle was moved (a respawn)
  // The speed the driver allows at the node, whose shape is given.
  float NodeLimit(const AINode* node, const AINode::Shape* shape) const;
  float PlanSpeed(const Vector3& position) const;
  Vector3 AimPoint(const Vector3& position, float speed) const;
  Vector3 Avoid(const Vector3& position, const Vector3& forward, const Vector3& aim) const;
  void WatchProgress(DrivingControls& controls, const Vector3& position);
  void Recover(DrivingControls& controls);
  void Release(DrivingControls& controls);  // lets go of the controls, once until it drives again

  Ref<Transform> nextNode_, lastNode_, firstNode_;
  Vector3 startPosition_{0, 0, 0}, startForward_{0, 0, 1};
  Vector3 lastPosition_{0, 0, 0};
  bool hasLastPosition_ = false;
  bool driving_ = false;  // it has set the controls since it last let go
  float wantedSpeed_ = 0;
  float bestDistance_ = 0;  // closest it has come to nextNode
  float sinceProgress_ = 0, sinceUpright_ = 0, sinceOnPath_ = 0;
  int failedRecoveries_ = 0;  // recoveries since it last reached a node

  static inline std::vector<Ref<AIDriver>> drivers_;  // every driver, to steer round each other
};

}  // namespace spokes
