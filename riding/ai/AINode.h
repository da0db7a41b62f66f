#pragma once
// AINode: one node of a computer rider's path. The level builder links the nodes into a closed
// chain (each one's nextNode and previousNode) and turns each to face its next node; at run time
// the chain is only read.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class AINode : public Behaviour {
  SPOKES_COMPONENT(AINode)
 public:
  Ref<Transform> nextNode, previousNode;  // the neighbours in the chain
  bool braking = false;                   // the driver slows down for this node
  Color GizmosColor{1, 1, 1, 1};          // editor drawing colour
  // Metres per second the line wants when passing here (a gap's take-off, a beam's crawl);
  // 0 leaves the pace to the driver.
  float speed = 0;

  // What the drivers read of the chain here, seen from above: the radius of the turn it makes
  // through this node (infinite on a straight or at an open end) and the distance to the next
  // node (0 at an open end). Worked out again only when the node or a neighbour has moved.
  struct Shape {
    float turnRadius = 0;
    float toNext = 0;
    bool turns = false;    // it has both neighbours, so the chain turns (or runs straight) here
    bool hasNext = false;  // it has a next node
  };
  const Shape& shape() const;
  // The AINode of nextNode (kept while it lives), or nullptr.
  AINode* next() const;

  void Fields(FieldVisitor& v) override;

 private:
  mutable Shape shape_;
  mutable Vector3 shapeFrom_[3];  // where the previous node, this one and the next one were
  mutable bool shapeKnown_ = false;
  mutable Ref<AINode> next_;             // nextNode's AINode...
  mutable Transform* nextOf_ = nullptr;  // ... as of this nextNode
};

}  // namespace spokes
