#pragma once
// Placed in every off-road level scene beside LevelInfo and TrackInfo: when the scene has been
// added to the gameplay scene, it hands both to the running GameManager, which then places the
// bicycle and starts the objective.
#include "engine/core/Component.h"

namespace spokes {

class OnEnvironmentLoadedCallBack : public Behaviour {
  SPOKES_COMPONENT(OnEnvironmentLoadedCallBack)
 public:
  void Awake() override;
};

}  // namespace spokes
