#pragma once
// The autopilot on the player's bicycle: the driver that rides computer riders follows the level's
// racing line with the player's bicycle, pressing its riding buttons. Called once a frame, it
// puts the driver on the bicycle as soon as the ride's bicycle and the racing line exist, and
// keeps it switched on exactly while the ride is under way (not during the objective, the
// countdown, a pause or after the outcome).
#include "engine/core/Object.h"
#include "riding/ai/AIDriver.h"

namespace spokes {

class PlayerAutopilot {
 public:
  // True while the driver rides.
  bool Drive();
  AIDriver* driver() const { return driver_.get(); }

 private:
  Ref<AIDriver> driver_;
};

}  // namespace spokes
