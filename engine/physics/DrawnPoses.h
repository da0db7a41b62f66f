#pragma once
// Where moving bodies are drawn between physics steps. Physics steps at 50 Hz while frames come at
// 60 Hz or more: drawing each body where the last step left it would show the same pose twice
// every few frames, a judder at speed. Instead each frame draws a body between its poses before
// and after the last step, by the fraction of a step that game time has run since that step (so
// what is drawn runs up to one step behind the simulation), and carries everything below the
// body along with it. Physics, transforms and what game code reads stay as they are: only the
// renderer and the chase camera look here.
#include <unordered_map>

#include "engine/math/MathTypes.h"

namespace spokes {

class Rigidbody;
class Transform;

class DrawnPoses {
 public:
  // How far game time has run past the last physics step, in steps (0..1); 0 without an engine.
  static float StepFraction();

  // Takes the poses of the running physics' bodies, as they are to be drawn this frame.
  void Capture();
  // Forgets every body: everything is drawn where its transform stands.
  void Clear();

  // A transform's world matrix as drawn: moved along with the nearest body at or above it.
  Matrix4x4 WorldMatrix(const Transform& t) const;
  Vector3 Position(const Transform& t) const;
  Quaternion Rotation(const Transform& t) const;

  // The drawn pose of one transform, without capturing every body (the chase camera's target).
  static void Of(const Transform& t, Vector3& position, Quaternion& rotation);

 private:
  // Carries a point from where physics put it to where it is drawn: rotation * p + translation.
  struct Shift {
    Quaternion rotation{1, 0, 0, 0};
    Vector3 translation{0, 0, 0};
  };
  static Shift ShiftOf(const Rigidbody& body, float t);
  const Shift* FindShift(const Transform& t) const;

  std::unordered_map<const Transform*, Shift> shifts_;  // by the bodies' transforms
  bool anyMoving_ = false;  // false: every shift is the identity, nothing to look up
};

}  // namespace spokes
