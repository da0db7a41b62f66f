#pragma once
// What a collision report tells the components of one side about the other side.
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/physics/ContactPoint.h"

namespace spokes {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, if any
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;      // of its body when it has one, else of the collider
  std::vector<ContactPoint> contacts;  // on enter; normals point towards the receiving side
  Vector3 relativeVelocity{0, 0, 0};   // the other side's velocity minus this side's, at impact
};

}  // namespace spokes
