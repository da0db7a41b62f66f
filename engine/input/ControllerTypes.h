#pragma once
// Game controller buttons, sticks and the four directions (left stick or d-pad).
namespace spokes {

enum class ControllerButton {
  A,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

enum class ControllerAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

enum class ControllerDirection { None, Up, Down, Left, Right };

}  // namespace spokes
