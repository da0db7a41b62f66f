#pragma once
// One collider in the physics world. A solid box, sphere or capsule on a body is a child of that
// body's compound shape; everything else (static geometry, triggers, meshes and height fields on
// a body) is its own collision object, which follows its body after every step.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/physics/ShapeDesc.h"
#include "engine/physics/SurfaceMaterial.h"

class btCollisionShape;
class btCollisionObject;
class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace spokes::bt {
class TerrainClearance;
}

namespace spokes {

class PhysicsBody;
class PhysicsWorld;

struct ColliderSettings {
  ShapeDesc shape;
  bool isTrigger = false;
  std::shared_ptr<const SurfaceMaterial> material;  // null = the default surface
};

class PhysicsCollider {
 public:
  ~PhysicsCollider();
  PhysicsCollider(const PhysicsCollider&) = delete;
  PhysicsCollider& operator=(const PhysicsCollider&) = delete;

  uint64_t id() const { return id_; }          // unique in its world, never reused
  void* user() const { return user_; }         // the component that owns it
  PhysicsBody* body() const { return body_; }  // null for static geometry
  bool isTrigger() const { return settings_.isTrigger; }
  const ShapeDesc& shape() const { return settings_.shape; }
  const SurfaceMaterial& material() const;

  // Pose of the collider's frame: in the body's object axes when on a body, else in the world.
  void SetPose(const Vector3& position, const Quaternion& rotation);
  Vector3 localPosition() const { return position_; }
  Quaternion localRotation() const { return rotation_; }
  bool SetShape(const ShapeDesc& shape);  // fails (returns false) for a shape that cannot be built
  void SetTrigger(bool isTrigger);
  void SetMaterial(std::shared_ptr<const SurfaceMaterial> material);

  // World-space bounding box.
  void GetBounds(Vector3& min, Vector3& max) const;
  // A height field's grid for the world's quick questions ("far above it?", a short ray through
  // it); null for other shapes.
  const bt::TerrainClearance* clearance() const { return clearance_.get(); }

 private:
  friend class PhysicsWorld;
  friend class PhysicsBody;
  PhysicsCollider(PhysicsWorld& world, uint64_t id, const ColliderSettings& settings,
                  PhysicsBody* body, const Vector3& position, const Quaternion& rotation,
                  void* user);

  bool isCompoundChild() const;  // solid convex shape on a body
  void Build();                  // creates the Bullet shape and, if needed, its object
  void Unbuild();
  void PlaceOwnObject();        // moves the own object to its world pose
  Vector3 ShapeOffset() const;  // from the collider frame to the Bullet shape's centre

  PhysicsWorld& world_;
  uint64_t id_;
  ColliderSettings settings_;
  PhysicsBody* body_;
  Vector3 position_;
  Quaternion rotation_;
  void* user_;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray_;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own collision object, when not a compound child
  std::vector<float> scaledHeights_;           // height samples in metres, read by Bullet
  // Which triangle edges are shared and how they fold, so a contact at an inner edge takes the
  // face's normal instead of one tilted towards the edge.
  std::unique_ptr<btTriangleInfoMap> edgeInfo_;
  std::unique_ptr<bt::TerrainClearance> clearance_;
};

}  // namespace spokes
