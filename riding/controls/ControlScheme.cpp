/*
 * Validates the stored choice and maps tilt to a steering amount, then an amount to a button, all
 * without keeping state.
 */
#include "riding/controls/ControlScheme.h"

#include <algorithm>
#include <cmath>

#include "core/PrefKeys.h"

namespace spokes::ControlSchemes {

ControlScheme Stored() {
  const int value = PrefKeys::kControls.Get();
  return value >= 0 && value <= 2 ? static_cast<ControlScheme>(value) : ControlScheme::Buttons;
}

float TiltSteer(float sidewaysG) {
  if (!std::isfinite(sidewaysG)) return 0;
  const float magnitude = std::abs(sidewaysG);
  if (magnitude <= kTiltDeadZone) return 0;
  // Measuring from the edge of the dead zone avoids a jump there: 0.28 g gives 0.22 / 0.44 = 0.5.
  const float t = std::min((magnitude - kTiltDeadZone) / (kTiltFullSteer - kTiltDeadZone), 1.f);
  return sidewaysG > 0 ? t : -t;
}

// With a target of 0.5, right is held at axis 0.3 and released at 0.5; a target of 0 presses
// neither.
int SteerButtonFor(float target, float steerAxis) {
  if (target > 0 && steerAxis < target) return 1;
  if (target < 0 && steerAxis > target) return -1;
  return 0;
}

}  // namespace spokes::ControlSchemes
