#pragma once
// Scene queries of the running engine's physics: ray casts and gravity.
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/math/Mathf.h"

namespace spokes {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  float distance = 0;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 1, 0};
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the body the collider belongs to, if any
  Transform* transform = nullptr;  // of that body, else of the collider
};

struct RaycastFilter {
  bool hitTriggers = false;
  const Rigidbody* ignoreBody = nullptr;  // ignores its colliders and those of bodies jointed to it
  std::vector<const Rigidbody*> ignoreBodies;
};

namespace Physics {
// Nearest hit along the ray; maxDistance may be Mathf::kInfinity. False when nothing is hit or
// when the engine has no physics.
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
             float maxDistance = Mathf::kInfinity, const RaycastFilter& filter = {});
// Every collider along the ray, nearest first.
std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                   float maxDistance = Mathf::kInfinity,
                                   const RaycastFilter& filter = {});
Vector3 gravity();
void SetGravity(const Vector3& g);
// Queries see transforms and collider fields as of the last step; this brings them up to date
// now (for objects built or moved by code and queried before the next step).
void SyncTransforms();
}  // namespace Physics

}  // namespace spokes
