#pragma once
// How a force or torque handed to a body is applied.

namespace spokes {

enum class ForceMode {
  Force,          // continuous, uses mass: integrated over the next step
  Acceleration,   // continuous, ignores mass
  Impulse,        // instantaneous, uses mass
  VelocityChange  // instantaneous, ignores mass
};

}  // namespace spokes
