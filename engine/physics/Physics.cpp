/*
 * Connects the engine's scene queries to the physics world of the current PhysicsSystem. A query
 * turns its filter into the world's form, casts, and maps each hit back to the components that own
 * it. Without a current system the calls do nothing or return a default.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace spokes {
namespace {
// Bicycles cast several rays every step: the world's filter keeps one list per thread instead of
// allocating a new one per ray. Nothing runs between filling it and the ray that reads it.
const RayQueryFilter& ToWorldFilter(const RaycastFilter& f) {
  // The returned reference is to this one object, so the next call on the same thread overwrites
  // it. Every field is therefore set or cleared again here.
  thread_local RayQueryFilter out;
  out.hitTriggers = f.hitTriggers;
  out.ignoreBodies.clear();
  out.ignoreBody = f.ignoreBody ? f.ignoreBody->body() : nullptr;
  // Null entries and components that have no physics body yet are passed over.
  for (const Rigidbody* rb : f.ignoreBodies)
    if (rb && rb->body()) out.ignoreBodies.push_back(rb->body());
  return out;
}

bool ToHit(const RayHitInfo& info, RaycastHit& hit) {
  // The collider's user pointer is read as a Collider, so nothing else may be stored there. A hit
  // without one is dropped, and hit is then left untouched.
  auto* collider = info.collider ? static_cast<Collider*>(info.collider->user()) : nullptr;
  if (!collider) return false;
  hit.distance = info.distance;
  hit.point = info.point;
  hit.normal = info.normal;
  hit.collider = collider;
  hit.rigidbody = collider->attachedRigidbody();
  // For a collider that is part of a body this is the body's transform, which may belong to a
  // different object than the collider's.
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : collider->transform();
  return true;
}
}  // namespace

namespace Physics {

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             const RaycastFilter& filter) {
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!system) return false;
  RayHitInfo info;
  if (!system->world().Raycast(origin, direction, info, maxDistance, ToWorldFilter(filter)))
    return false;
  return ToHit(info, hit);
}

std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance, const RaycastFilter& filter) {
  std::vector<RaycastHit> out;
  PhysicsSystem* system = PhysicsSystem::Current();
  if (!system) return out;
  for (const RayHitInfo& info :
       system->world().RaycastAll(origin, direction, maxDistance, ToWorldFilter(filter))) {
    RaycastHit hit;
    if (ToHit(info, hit)) out.push_back(hit);
  }
  return out;
}

Vector3 gravity() {
  PhysicsSystem* system = PhysicsSystem::Current();
  return system ? system->world().gravity() : Vector3(0, -9.81f, 0);
}

void SetGravity(const Vector3& g) {
  if (PhysicsSystem* system = PhysicsSystem::Current()) system->world().SetGravity(g);
}

void SyncTransforms() {
  if (PhysicsSystem* system = PhysicsSystem::Current()) system->SyncTransforms();
}

}  // namespace Physics
}  // namespace spokes
