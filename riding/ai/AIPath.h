#pragma once
// AIPath: sits on a path's parent object; the path's nodes (AINode) are its children "1", "2", ...
// A computer rider heads for firstNode first and then follows the chain.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class AIPath : public Behaviour {
  SPOKES_COMPONENT(AIPath)
 public:
  Ref<Transform> firstNode;        // the node a rider on this path heads for first
  Color pathColor{1, 0.5f, 0, 1};  // editor drawing colour, copied into each node

  void Fields(FieldVisitor& v) override;
};

}  // namespace spokes
