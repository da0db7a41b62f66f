/*
 * Registers the lap-ring link as a component and shows its one pointer to the field visitor.
 */
#include "gameplay/racing/LapTriggerScript.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void LapTriggerScript::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("nextTrigger", nextTrigger);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::LapTriggerScript);
