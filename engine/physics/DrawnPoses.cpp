/*
 * Works out where bodies appear between physics steps without touching their transforms. Capture
 * stores one world-space shift per body for the frame, and the matrix, position and rotation
 * queries apply the shift of the nearest captured body at or above a transform. Of computes the
 * same shift directly for a single transform and needs no capture.
 */
#include "engine/physics/DrawnPoses.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace spokes {

namespace {

bool IsIdentity(const Quaternion& q, const Vector3& v) {
  return q == Quaternion(1, 0, 0, 0) && v == Vector3(0);
}

}  // namespace

float DrawnPoses::StepFraction() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return 0;
  const TimeState& time = engine->time();
  if (time.fixedDeltaTime <= 0) return 0;
  auto sinceStep = static_cast<float>(time.time - time.fixedTime);
  // With a step of 0.02 s and 0.01 s run since the last one, the result is 0.5. The clamp keeps a
  // late step from extrapolating past the newest pose.
  return std::clamp(sinceStep / time.fixedDeltaTime, 0.0f, 1.0f);
}

DrawnPoses::Shift DrawnPoses::ShiftOf(const Rigidbody& body, float t) {
  const Transform& transform = *body.transform();
  Vector3 at = transform.position();
  Quaternion facing = transform.rotation();
  // Moved by code since the last step (a reset, a teleport): drawn where it was put.
  if (at != body.stepEndPosition() || facing != body.stepEndRotation()) return {};
  Vector3 drawnAt = glm::mix(body.stepStartPosition(), at, t);
  Quaternion drawnFacing = glm::normalize(glm::slerp(body.stepStartRotation(), facing, t));
  Shift s;
  s.rotation = glm::normalize(drawnFacing * glm::inverse(facing));
  // Chosen so that the shift takes the body's own position exactly to drawnAt. Moving from x = 0
  // to x = 1 without turning, t = 0.5 gives a translation of -0.5.
  s.translation = drawnAt - s.rotation * at;
  return s;
}

void DrawnPoses::Capture() {
  Clear();
  PhysicsSystem* physics = PhysicsSystem::Current();
  if (!physics) return;
  float t = StepFraction();
  for (const Rigidbody* body : physics->bodies()) {
    Shift s = ShiftOf(*body, t);
    anyMoving_ = anyMoving_ || !IsIdentity(s.rotation, s.translation);
    // Identity shifts are stored too: a resting body below a moving one must end the lookup there,
    // or it would be carried along with its ancestor.
    shifts_[body->transform()] = s;
  }
}

void DrawnPoses::Clear() {
  shifts_.clear();
  anyMoving_ = false;
}

const DrawnPoses::Shift* DrawnPoses::FindShift(const Transform& t) const {
  if (!anyMoving_) return nullptr;
  for (const Transform* p = &t; p; p = p->parent()) {
    auto it = shifts_.find(p);
    if (it != shifts_.end()) return &it->second;
  }
  return nullptr;
}

Matrix4x4 DrawnPoses::WorldMatrix(const Transform& t) const {
  Matrix4x4 world = t.localToWorldMatrix();
  const Shift* s = FindShift(t);
  if (!s) return world;
  // The shift multiplies from the left because it acts in world space, after the object's own
  // scale, rotation and position.
  return glm::translate(Matrix4x4(1), s->translation) * glm::mat4_cast(s->rotation) * world;
}

Vector3 DrawnPoses::Position(const Transform& t) const {
  const Shift* s = FindShift(t);
  return s ? s->rotation * t.position() + s->translation : t.position();
}

Quaternion DrawnPoses::Rotation(const Transform& t) const {
  const Shift* s = FindShift(t);
  return s ? glm::normalize(s->rotation * t.rotation()) : t.rotation();
}

void DrawnPoses::Of(const Transform& t, Vector3& position, Quaternion& rotation) {
  position = t.position();
  rotation = t.rotation();
  for (const Transform* p = &t; p; p = p->parent()) {
    const Rigidbody* body = p->gameObject()->GetComponent<Rigidbody>();
    // A Rigidbody without a live physics body has no step poses to blend, so the search continues
    // with the parent. If none is found, the plain transform pose stands.
    if (!body || !body->body()) continue;
    Shift s = ShiftOf(*body, StepFraction());
    position = s.rotation * position + s.translation;
    rotation = glm::normalize(s.rotation * rotation);
    return;
  }
}

}  // namespace spokes
