/*
 * Lists the path's first node and colour for a FieldVisitor, after the base class's own fields.
 */
#include "riding/ai/AIPath.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void AIPath::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("firstNode", firstNode);
  v.Field("pathColor", pathColor);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::AIPath);
