#include "riding/ai/AINode.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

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
