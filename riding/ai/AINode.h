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

  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
