/*
 * Fills and empties the recorder's lists; SetPoints adds poses only, with no inputs beside them.
 */
#include "riding/WayPointSystem.h"

namespace spokes {

void WayPointSystem::SetPoints() {
  for (const Ref<Transform>& point : points) {
    // An empty entry is skipped for both lists, so position i and rotation i stay one pose. With
    // points A, none, B, the pose of B lands at index 1, not 2.
    if (!point) continue;
    bicyclePositionTransform.push_back(point->position());
    bicycleRotationTransform.push_back(point->rotation());
  }
}

void WayPointSystem::ClearRecording() {
  bicyclePositionTransform.clear();
  bicycleRotationTransform.clear();
  movementInstructionSet.clear();
  sprintInstructionSet.clear();
  bHopInstructionSet.clear();
}

void WayPointSystem::Fields(FieldVisitor& v) {
  v.Field("recordingState", recordingState);
  v.Field("frameIncrement", frameIncrement);
  v.Field("points", points);
  v.Field("bicyclePositionTransform", bicyclePositionTransform);
  v.Field("bicycleRotationTransform", bicycleRotationTransform);
  v.Field("movementInstructionSet", movementInstructionSet);
  v.Field("sprintInstructionSet", sprintInstructionSet);
  v.Field("bHopInstructionSet", bHopInstructionSet);
}

}  // namespace spokes
