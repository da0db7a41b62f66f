#include "engine/core/DeferredPose.h"

#include "engine/core/Transform.h"

namespace spokes {

void DeferredPose::DeferPose(Transform& root) {
  pending_ = true;
  // World poses memoised below the root were worked out from the pose being replaced. Marking
  // them makes any later read walk up through a bone of the group, which resolves the pose.
  root.MarkWorldPoseStale();
}

}  // namespace spokes
