#pragma once
// Base of the collider components. A collider on an object with a Rigidbody, or on a child of one,
// is part of that body; without one it is static geometry. Its pose, scale and fields are looked
// at before every physics step, so moving a static object or editing `center` takes effect.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsCollider.h"

namespace spokes {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
 public:
  static constexpr const char* kTypeName = "Collider";
  const char* TypeName() const override { return kTypeName; }

  bool isTrigger = false;
  std::shared_ptr<PhysicMaterial> material;  // null = the default surface

  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  Rigidbody* attachedRigidbody() const;
  Bounds bounds() const;  // world-space box around the collider
  PhysicsCollider* physicsCollider() const { return collider_; }

 protected:
  // The shape at the object's current world scale.
  virtual ShapeDesc Describe(const Vector3& lossyScale) const = 0;
  virtual Vector3 localCenter() const { return Vector3(0); }
  // True when a field that shapes the collider changed since the last call (and remembers it).
  virtual bool TakeShapeChange() = 0;
  void Rebuild();  // shape data replaced from code: rebuilt before the next step

 private:
  friend class PhysicsSystem;
  void Sync();    // before each step
  void Attach();  // (re)joins the nearest enabled body, or the static world
  void Detach();
  uint64_t PoseSignature() const;  // changes whenever a transform that places it changes
  void PoseIn(Rigidbody* body, Vector3& position, Quaternion& rotation) const;

  PhysicsSystem* system_ = nullptr;
  PhysicsCollider* collider_ = nullptr;
  Rigidbody* attached_ = nullptr;
  uint64_t signature_ = 0;
  bool appliedTrigger_ = false;
  PhysicMaterial* appliedMaterial_ = nullptr;
  Vector3 appliedScale_{1, 1, 1};
  bool rebuild_ = false;
};

}  // namespace spokes
