#pragma once
// Matrices between the game's left-handed space (x right, y up, z forward) and OpenGL's
// right-handed eye space (x right, y up, looking down -z). The view matrix mirrors z, so a camera
// with identity rotation looks along the game's +z with +x on the right of the screen.
#include "engine/math/MathTypes.h"

namespace spokes::CameraMath {

// World to GL eye space for a camera at position with rotation (it looks along its own +z).
Matrix4x4 View(Vector3 position, Quaternion rotation);
// Perspective projection; fieldOfView is the vertical angle in degrees.
Matrix4x4 Perspective(float fieldOfView, float aspect, float nearClip, float farClip);
// World point to window pixels (origin top-left, y down); z is the distance in front of the
// camera (negative behind it).
Vector3 WorldToScreen(const Matrix4x4& view, const Matrix4x4& projection, Vector2 windowSize,
                      Vector3 worldPoint);

}  // namespace spokes::CameraMath
