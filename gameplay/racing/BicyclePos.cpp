/*
 * Hands a standings entry's rider, copied counts and score to the engine's field visitor, each
 * under its member's name.
 */
#include "gameplay/racing/BicyclePos.h"

#include "engine/core/FieldVisitor.h"
#include "gameplay/racing/VehicleInfo.h"

namespace spokes {

void BicyclePos::Fields(FieldVisitor& v) {
  v.Field("vehicleInfo", vehicleInfo);
  v.Field("lapNo", lapNo);
  v.Field("triggerCount", triggerCount);
  v.Field("distanceToNextTrigger", distanceToNextTrigger);
  v.Field("progress", progress);
}

}  // namespace spokes
