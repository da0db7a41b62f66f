/*
 * Answers what drivers ask of a node many times a step, the turn through it and the node after it,
 * from values kept between calls. Both getters are const and refresh mutable members when what
 * they were worked out from has changed.
 */
#include "riding/ai/AINode.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "riding/ai/DrivingRules.h"

#include <limits>

namespace spokes {

const AINode::Shape& AINode::shape() const {
  const Transform* before = previousNode.get();
  const Transform* after = nextNode.get();
  const Vector3 at = transform()->position();
  // A missing neighbour is stood in for by this node's own position, so there are always three
  // points to compare; the two flags tell that case from a real neighbour at the same spot.
  const Vector3 from = before ? before->position() : at;
  const Vector3 to = after ? after->position() : at;
  const bool turns = before && after, hasNext = after != nullptr;
  if (shapeKnown_ && shape_.turns == turns && shape_.hasNext == hasNext && shapeFrom_[0] == from &&
      shapeFrom_[1] == at && shapeFrom_[2] == to)
    return shape_;
  shape_.turnRadius =
      turns ? DrivingRules::TurnRadius(from, at, to) : std::numeric_limits<float>::infinity();
  shape_.toNext = hasNext ? DrivingRules::FlatDistance(at, to) : 0;
  shape_.turns = turns;
  shape_.hasNext = hasNext;
  shapeFrom_[0] = from;
  shapeFrom_[1] = at;
  shapeFrom_[2] = to;
  shapeKnown_ = true;
  return shape_;
}

AINode* AINode::next() const {
  Transform* t = nextNode.get();
  AINode* kept = next_.get();
  // A null result is not kept: while the next object has no AINode, each call looks again.
  if (t == nextOf_ && kept && !kept->IsDestroyPending()) return kept;
  nextOf_ = t;
  next_ = t ? t->gameObject()->GetComponent<AINode>() : nullptr;
  return next_.get();
}

void AINode::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("nextNode", nextNode);
  v.Field("previousNode", previousNode);
  v.Field("braking", braking);
  v.Field("GizmosColor", GizmosColor);
  v.Field("speed", speed);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::AINode);
