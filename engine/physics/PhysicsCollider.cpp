/*
 * Turns a shape description into a Bullet shape and puts it in the world by one of two routes: as
 * a child of its body's compound, or as a separate collision object. Build chooses the route from
 * the trigger flag and the shape kind, and Unbuild undoes whichever was taken. A change to either
 * setting therefore runs Unbuild, then the assignment, then Build. Bullet keeps raw pointers into
 * the mesh data, heights and edge tables held here, so these must outlive the shape.
 */
#include "engine/physics/PhysicsCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/TerrainClearance.h"

namespace spokes {
namespace {
using bt::FromBt;
using bt::ToBt;

// Has static lifetime because material() hands out a reference to it.
const SurfaceMaterial kDefaultSurface{};

// Bullet rounds a box's corners by its margin and keeps the margin inside the box, so a margin
// larger than half of the thinnest side would shrink a thin plate to nothing.
constexpr float kBoxMargin = 0.04f;

// A height field's border edges have no neighbour, so a wheel rolling onto the field from the
// ground it is laid in would meet them as a ridge. Levels lay their fields flush with the ground
// around them: the border is taken as continuing the border triangles' own plane.
void TreatBorderEdgesAsFlat(btTriangleInfoMap& map) {
  // Bullet leaves an edge at exactly 2 pi when it found no neighbouring triangle. The value is
  // assigned, not computed, so the exact comparison works.
  for (int i = 0; i < map.size(); ++i) {
    btTriangleInfo* info = map.getAtIndex(i);
    for (btScalar* angle : {&info->m_edgeV0V1Angle, &info->m_edgeV1V2Angle, &info->m_edgeV2V0Angle})
      if (*angle == SIMD_2_PI) *angle = 0;
  }
}

std::unique_ptr<btCollisionShape> MakeConvex(const ShapeDesc& d) {
  switch (d.kind) {
    case ShapeKind::Box: {
      // A negative size, as from a mirrored scale, still gives a valid box.
      Vector3 half = glm::abs(d.size) * 0.5f;
      auto box = std::make_unique<btBoxShape>(ToBt(half));
      float thinnest = std::min({half.x, half.y, half.z});
      // A plate 0.02 thick has a half side of 0.01 and gets a margin of 0.0025. The full 0.04
      // applies once the smallest half side reaches 0.16.
      box->setMargin(std::min(kBoxMargin, 0.25f * thinnest));
      return box;
    }
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::fabs(d.radius));
    case ShapeKind::Capsule: {
      float r = std::fabs(d.radius);
      // Bullet's capsule height leaves out the round ends. Height 2 with radius 0.5 gives a
      // straight part of 1; height 0.8 with the same radius clamps to 0, which is a sphere.
      float straight = std::max(0.0f, std::fabs(d.height) - 2 * r);
      if (d.direction == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
      if (d.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
      return std::make_unique<btCapsuleShape>(r, straight);
    }
    default:
      return nullptr;
  }
}
}  // namespace

// Only stores the state. Nothing exists in Bullet until Build runs.
PhysicsCollider::PhysicsCollider(PhysicsWorld& world, uint64_t id, const ColliderSettings& settings,
                                 PhysicsBody* body, const Vector3& position,
                                 const Quaternion& rotation, void* user)
    : world_(world),
      id_(id),
      settings_(settings),
      body_(body),
      position_(position),
      rotation_(glm::normalize(rotation)),
      user_(user) {}

// Does not take the object out of the Bullet world, which holds a raw pointer to it, so Unbuild
// has to come first.
PhysicsCollider::~PhysicsCollider() = default;

const SurfaceMaterial& PhysicsCollider::material() const {
  return settings_.material ? *settings_.material : kDefaultSurface;
}

bool PhysicsCollider::isCompoundChild() const {
  return body_ && !settings_.isTrigger && !settings_.shape.isConcave();
}

Vector3 PhysicsCollider::ShapeOffset() const {
  // The heights are empty until Build has filled them, and the offset is then zero.
  if (settings_.shape.kind != ShapeKind::HeightField || scaledHeights_.empty()) return Vector3(0);
  // Bullet centres a height field on its grid and on the middle of its height range.
  auto [lo, hi] = std::minmax_element(scaledHeights_.begin(), scaledHeights_.end());
  const HeightFieldData& h = *settings_.shape.heightField;
  // The collider's frame sits at the grid's corner. A field 100 by 100 with heights from 2 to 10
  // gives (50, 6, 50).
  return {h.size.x * 0.5f, (*lo + *hi) * 0.5f, h.size.z * 0.5f};
}

void PhysicsCollider::Build() {
  const ShapeDesc& d = settings_.shape;
  if (d.kind == ShapeKind::TriangleMesh) {
    const TriangleMeshData& m = *d.mesh;
    // Bullet reads the description's own index and vertex buffers without copying them, so they
    // must stay in place and unchanged while the shape exists.
    meshArray_ = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(m.indices.size() / 3),
        reinterpret_cast<int*>(const_cast<uint32_t*>(m.indices.data())), 3 * sizeof(uint32_t),
        static_cast<int>(m.vertices.size()), const_cast<float*>(&m.vertices[0].x), sizeof(Vector3));
    // Set before the tree below is built, since the tree stores bounds of scaled triangles.
    meshArray_->setScaling(ToBt(d.scale));
    auto mesh = std::make_unique<btBvhTriangleMeshShape>(meshArray_.get(), true);
    edgeInfo_ = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(mesh.get(), edgeInfo_.get());
    shape_ = std::move(mesh);
  } else if (d.kind == ShapeKind::HeightField) {
    const HeightFieldData& h = *d.heightField;
    // Bullet keeps a pointer to these samples, so the vector must not be resized while the field
    // exists.
    scaledHeights_.resize(h.heights.size());
    for (size_t i = 0; i < h.heights.size(); ++i) scaledHeights_[i] = h.heights[i] * h.size.y;
    auto [lo, hi] = std::minmax_element(scaledHeights_.begin(), scaledHeights_.end());
    auto field = std::make_unique<btHeightfieldTerrainShape>(
        h.resolution, h.resolution, scaledHeights_.data(), *lo, *hi, 1, false);
    // A row of n samples spans n - 1 cells: 101 samples over 200 metres are 2 metres apart. The
    // vertical scale is 1 because the heights are already scaled.
    field->setLocalScaling(btVector3(h.size.x / static_cast<float>(h.resolution - 1), 1.0f,
                                     h.size.z / static_cast<float>(h.resolution - 1)));
    field->buildAccelerator();
    clearance_ = std::make_unique<bt::TerrainClearance>(bt::HeightGrid{
        &scaledHeights_, h.resolution, h.size.x / static_cast<float>(h.resolution - 1),
        h.size.z / static_cast<float>(h.resolution - 1), (*lo + *hi) * 0.5f});
    edgeInfo_ = std::make_unique<btTriangleInfoMap>();
    btGenerateInternalEdgeInfo(field.get(), edgeInfo_.get());
    // Must follow the generation of the edge table, which is what marks the border edges.
    TreatBorderEdgesAsFlat(*edgeInfo_);
    shape_ = std::move(field);
  } else {
    shape_ = MakeConvex(d);
  }
  // A compound child has no collision object of its own, so its shape has to lead back to the
  // collider.
  shape_->setUserPointer(this);

  if (isCompoundChild()) {
    body_->AddChild(this);
    return;
  }
  object_ = std::make_unique<btCollisionObject>();
  object_->setCollisionShape(shape_.get());
  object_->setUserPointer(this);
  object_->setUserIndex(bt::kColliderObject);
  // Bullet runs its contact-added callback only for objects that carry this flag.
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Contacts are still detected for a trigger, but they push nothing.
  if (settings_.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // On a body it is moved along with it every step: kinematic, and never asleep.
  flags |= body_ ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  object_->setCollisionFlags(flags);
  object_->forceActivationState(body_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  int group = settings_.isTrigger ? (body_ ? bt::kBodyTriggerGroup : bt::kTriggerGroup)
                                  : (body_ ? bt::kKinematicGroup : bt::kStaticGroup);
  // Placed before it is added, so the broadphase starts with the right bounds.
  PlaceOwnObject();
  world_.impl().world.addCollisionObject(object_.get(), group, bt::MaskOf(group));
  if (body_) body_->AddFollower(this);
}

void PhysicsCollider::Unbuild() {
  // The own object shows which route Build took. After a first call both pointers are null, so a
  // second call does nothing.
  if (object_) {
    world_.impl().world.removeCollisionObject(object_.get());
    if (body_) body_->RemoveFollower(this);
    object_.reset();
  } else if (shape_ && body_) {
    body_->RemoveChild(this);
  }
  // The shape goes first because it points into the tables and buffers released after it.
  shape_.reset();
  clearance_.reset();
  edgeInfo_.reset();
  meshArray_.reset();
  scaledHeights_.clear();
}

void PhysicsCollider::PlaceOwnObject() {
  if (!object_) return;
  Vector3 p = position_;
  Quaternion q = rotation_;
  if (body_) {
    Quaternion bodyRotation = body_->rotation();
    p = body_->position() + bodyRotation * position_;
    q = bodyRotation * rotation_;
  }
  // The offset is in the collider's axes, so it is turned by the final rotation before being
  // added.
  btTransform t = ToBt(p + q * ShapeOffset(), q);
  object_->setWorldTransform(t);
  object_->setInterpolationWorldTransform(t);
  // There is no broadphase handle while Build places the object for the first time.
  if (object_->getBroadphaseHandle()) world_.impl().world.updateSingleAabb(object_.get());
}

void PhysicsCollider::SetPose(const Vector3& position, const Quaternion& rotation) {
  position_ = position;
  rotation_ = glm::normalize(rotation);
  if (isCompoundChild())
    body_->UpdateChild(this);
  else
    PlaceOwnObject();
}

bool PhysicsCollider::SetShape(const ShapeDesc& shape) {
  // Checked before anything is torn down, so a rejected shape leaves the old one working.
  if (!ValidateShape(shape).empty()) return false;
  Unbuild();
  settings_.shape = shape;
  Build();
  return true;
}

void PhysicsCollider::SetTrigger(bool isTrigger) {
  if (isTrigger == settings_.isTrigger) return;
  // The flag decides both the route and the collision group, so the collider is rebuilt rather
  // than patched.
  Unbuild();
  settings_.isTrigger = isTrigger;
  Build();
  // The id survives the rebuild, so pairs recorded under it have to be dropped explicitly.
  world_.ForgetPairsOf(id_);
}

void PhysicsCollider::SetMaterial(std::shared_ptr<const SurfaceMaterial> material) {
  // Needs no rebuild, as Build takes nothing from the material.
  settings_.material = std::move(material);
}

void PhysicsCollider::GetBounds(Vector3& min, Vector3& max) const {
  // A collider that is not built reports an empty box at the origin.
  btVector3 lo(0, 0, 0), hi(0, 0, 0);
  if (object_) {
    shape_->getAabb(object_->getWorldTransform(), lo, hi);
  } else if (body_ && shape_) {
    const btRigidBody& rb = *body_->body_;
    // Bullet places a body by its centre of mass. A collider at (0, 1, 0) with the centre at (0,
    // 0.4, 0) is a child at (0, 0.6, 0).
    btTransform child = ToBt(position_ - body_->centerOfMass(), rotation_);
    shape_->getAabb(rb.getWorldTransform() * child, lo, hi);
  }
  min = FromBt(lo);
  max = FromBt(hi);
}

}  // namespace spokes
