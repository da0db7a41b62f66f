#pragma once
// How the player steers: the stored "Controls" setting, and the rules that turn tilt into a
// steering amount and a steering amount into presses of the right and left riding buttons.
namespace spokes {

enum class ControlScheme { Buttons = 0, Tilt = 1, Wheel = 2 };

namespace ControlSchemes {

// The stored "Controls" choice; a value outside 0..2 counts as the buttons.
ControlScheme Stored();

inline constexpr float kTiltDeadZone = 0.06f;  // g of sideways tilt that still rides straight
inline constexpr float kTiltFullSteer = 0.5f;  // g of sideways tilt (about 30°) for full lock

// Steering amount -1 (left) .. 1 (right) from the sideways component of the tilt in g (the
// device's right side lowered reads positive).
float TiltSteer(float sidewaysG);

// The riding buttons steer the bicycle's steer axis toward ±1 while held and let it fall back to
// 0 when released. To follow an amount between, hold the button on its side while the axis has
// not yet reached the amount, and release it once it has: +1 to hold right, -1 left, 0 neither.
int SteerButtonFor(float target, float steerAxis);

}  // namespace ControlSchemes
}  // namespace spokes
