#pragma once
// BicyclePos: one rider's entry in the race standings, with the counts copied from its
// VehicleInfo each frame and the score the standings rank by.
#include "engine/core/Object.h"

namespace spokes {

class FieldVisitor;
class VehicleInfo;

struct BicyclePos {
  Ref<VehicleInfo> vehicleInfo;
  int lapNo = 0;
  int triggerCount = 0;
  float distanceToNextTrigger = 0;
  float progress = 0;  // laps, then lap triggers, then nearness to the next one

  void Fields(FieldVisitor& v);
};

}  // namespace spokes
