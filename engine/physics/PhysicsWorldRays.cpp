// PhysicsWorld's ray casts: the game's filter, the walk through the broadphase, and an exact test
// for boxes.
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/physics/HeightGridRay.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayNeighbourhood.h"
#include "engine/physics/TerrainClearance.h"

namespace spokes {
namespace {
using bt::FromBt;
using bt::ToBt;

bool Ignores(const RayQueryFilter& filter, const PhysicsBody* body) {
  if (std::find(filter.ignoreBodies.begin(), filter.ignoreBodies.end(), body) !=
      filter.ignoreBodies.end())
    return true;
  if (!filter.ignoreBody) return false;
  if (body == filter.ignoreBody) return true;
  for (const PhysicsJoint* j : filter.ignoreBody->joints())
    if (j->body() == body || j->connectedBody() == body) return true;
  return false;
}

// Ray callback that applies the game's filter and remembers which compound child was hit.
// Ignored bodies are dropped in needsCollision, before Bullet tests their shapes.
struct FilteredRay : btCollisionWorld::RayResultCallback {
  struct Hit {
    btScalar fraction;
    const btCollisionObject* object;
    int index;
    btVector3 normal;
  };
  FilteredRay(const RayQueryFilter& f, bool all) : filter(f), collectAll(all) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!filter.hitTriggers &&
        (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
      return false;
    const PhysicsBody* owner = OwnerBodyOf(object);
    return !owner || !Ignores(filter, owner);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Hit hit{r.m_hitFraction, r.m_collisionObject,
            r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
            normalInWorldSpace
                ? r.m_hitNormalLocal
                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal};
    m_collisionObject = r.m_collisionObject;
    if (collectAll) {
      hits.push_back(hit);
      return m_closestHitFraction;  // keep looking at everything along the ray
    }
    nearest = hit;
    m_closestHitFraction = r.m_hitFraction;
    return r.m_hitFraction;
  }

  const RayQueryFilter& filter;
  bool collectAll;
  std::vector<Hit> hits;       // every hit, when collecting all
  std::optional<Hit> nearest;  // otherwise the nearest so far
};

// Where a ray from `from` to `to` enters a box shape posed at `pose`, as a fraction of the ray,
// with the outward normal of the face it enters (world axes). A ray that starts inside or on the
// box, or that would reach it only at or beyond `before`, does not hit it.
bool RayEntersBox(const btVector3& from, const btVector3& to, const btBoxShape& box,
                  const btTransform& pose, btScalar before, btScalar& fraction, btVector3& normal) {
  const btTransform toLocal = pose.inverse();
  const btVector3 start = toLocal * from;
  const btVector3 delta = toLocal * to - start;
  const btVector3 half = box.getHalfExtentsWithMargin();
  btScalar enter = -std::numeric_limits<btScalar>::infinity();
  btScalar leave = std::numeric_limits<btScalar>::infinity();
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    if (delta[i] == 0) {
      if (start[i] < -half[i] || start[i] > half[i]) return false;  // beside the slab, parallel
      continue;
    }
    btScalar near = (-half[i] - start[i]) / delta[i];
    btScalar far = (half[i] - start[i]) / delta[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      face = i;
    }
    leave = std::min(leave, far);
  }
  if (face < 0 || !(enter > 0) || enter > leave || !(enter < before)) return false;
  btVector3 local(0, 0, 0);
  local[face] = delta[face] > 0 ? -1 : 1;
  fraction = enter;
  normal = pose.getBasis() * local;
  return true;
}

// The broadphase walk of btCollisionWorld::rayTest, except that a box object is answered by
// RayEntersBox and a height field by CastRayOnGrid. Bullet casts rays against any convex shape
// by GJK, which takes it many iterations on a large box: the ground box of a track was the
// costliest query of a bicycle's step. On a height field Bullet sets up a grid walk for every
// ray, which costs a computer rider's short wheel rays more than the triangles they cross.
// Every other shape goes to Bullet's own test.
struct RayWalk : btBroadphaseRayCallback {
  RayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : from_(from), to_(to), result_(result) {
    fromPose_.setIdentity();
    fromPose_.setOrigin(from);
    toPose_.setIdentity();
    toPose_.setOrigin(to);
    const btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] =
          direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (result_.m_closestHitFraction == 0) return false;  // nothing can be nearer
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      btScalar fraction;
      btVector3 normal;
      if (RayEntersBox(from_, to_, *static_cast<const btBoxShape*>(shape),
                       object->getWorldTransform(), result_.m_closestHitFraction, fraction, normal))
        Report(object, fraction, normal);
      return true;
    }
    if (const bt::TerrainClearance* field = FieldOf(*object)) {
      bt::GridRayHit hit;
      switch (bt::CastRayOnGrid(field->grid(), object->getWorldTransform(), from_, to_,
                                result_.m_closestHitFraction, hit)) {
        case bt::GridRayAnswer::Hit:
          Report(object, hit.fraction, hit.normal);
          return true;
        case bt::GridRayAnswer::Miss:
          return true;
        case bt::GridRayAnswer::Unanswered:
          break;
      }
    }
    btCollisionWorld::rayTestSingle(fromPose_, toPose_, object, shape, object->getWorldTransform(),
                                    result_);
    return true;
  }

 private:
  static const bt::TerrainClearance* FieldOf(const btCollisionObject& object) {
    if (object.getCollisionShape()->getShapeType() != TERRAIN_SHAPE_PROXYTYPE ||
        object.getUserIndex() != bt::kColliderObject)
      return nullptr;
    return static_cast<const PhysicsCollider*>(object.getUserPointer())->clearance();
  }
  void Report(btCollisionObject* object, btScalar fraction, const btVector3& normal) {
    btCollisionWorld::LocalRayResult hit(object, nullptr, normal, fraction);
    result_.addSingleResult(hit, true);
  }

  btVector3 from_, to_;
  btTransform fromPose_, toPose_;
  btCollisionWorld::RayResultCallback& result_;
};

// Hands each broadphase leaf the ray's bounds reach to the walk.
struct LeafToWalk : btDbvt::ICollide {
  explicit LeafToWalk(RayWalk& walk) : walk_(walk) {}
  void Process(const btDbvtNode* leaf) override {
    walk_.process(static_cast<const btBroadphaseProxy*>(leaf->data));
  }
  RayWalk& walk_;
};

// Both trees of the broadphase (moving and resting objects), walked with the world's own stack:
// btDbvtBroadphase::rayTest allocates a fresh one for every ray.
void CastRay(btDbvtBroadphase& broadphase, btAlignedObjectArray<const btDbvtNode*>& stack,
             const Vector3& from, const Vector3& to, btCollisionWorld::RayResultCallback& result) {
  RayWalk walk(ToBt(from), ToBt(to), result);
  LeafToWalk leaves(walk);
  const btVector3 origin = ToBt(from), end = ToBt(to), none(0, 0, 0);
  for (const btDbvt& tree : broadphase.m_sets)
    tree.rayTestInternal(tree.m_root, origin, end, walk.m_rayDirectionInverse, walk.m_signs,
                         walk.m_lambda_max, none, none, stack, leaves);
}

// Length at which a ray from origin leaves the box around everything in the world (for rays
// without a limit): short rays are both cheaper and more precise than one "very long" ray.
float RayReach(const btDbvtBroadphase& broadphase, const Vector3& origin, const Vector3& unit) {
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  float exit = std::numeric_limits<float>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (unit[i] > 0) exit = std::min(exit, (hi[i] - origin[i]) / unit[i]);
    if (unit[i] < 0) exit = std::min(exit, (lo[i] - origin[i]) / unit[i]);
  }
  return exit > 0 ? exit + 0.01f + 1e-3f * exit : 0;
}

bool PrepareRay(const btDbvtBroadphase& broadphase, const Vector3& origin, const Vector3& direction,
                float maxDistance, Vector3& unit, float& length) {
  float len = glm::length(direction);
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance > 0)) return false;
  unit = direction / len;
  length = std::isfinite(maxDistance) ? maxDistance : RayReach(broadphase, origin, unit);
  return std::isfinite(length) && length > 0;
}

RayHitInfo MakeHit(const FilteredRay::Hit& h, const Vector3& origin, const Vector3& unit,
                   float length) {
  RayHitInfo out;
  out.distance = h.fraction * length;
  out.point = origin + unit * out.distance;
  btVector3 n = h.normal;
  if (n.length2() > 0) n.normalize();
  out.normal = FromBt(n);
  out.collider = ColliderOf(h.object, h.index);
  return out;
}
}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RayHitInfo& hit,
                           float maxDistance, const RayQueryFilter& filter) const {
  ++totals_.rayCasts;
  Vector3 unit;
  float length;
  if (impl_->world.getNumCollisionObjects() == 0 ||
      !PrepareRay(impl_->broadphase, origin, direction, maxDistance, unit, length))
    return false;
  FilteredRay ray(filter, false);
  CastRay(impl_->broadphase, impl_->rayStack, origin, origin + unit * length, ray);
  if (!ray.nearest) return false;
  hit = MakeHit(*ray.nearest, origin, unit, length);
  return hit.collider != nullptr;
}

std::vector<RayHitInfo> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance,
                                                 const RayQueryFilter& filter) const {
  ++totals_.rayCasts;
  std::vector<RayHitInfo> out;
  Vector3 unit;
  float length;
  if (impl_->world.getNumCollisionObjects() == 0 ||
      !PrepareRay(impl_->broadphase, origin, direction, maxDistance, unit, length))
    return out;
  FilteredRay ray(filter, true);
  CastRay(impl_->broadphase, impl_->rayStack, origin, origin + unit * length, ray);
  for (const auto& h : ray.hits) {
    RayHitInfo info = MakeHit(h, origin, unit, length);
    if (!info.collider) continue;
    auto same = std::find_if(out.begin(), out.end(),
                             [&](const RayHitInfo& o) { return o.collider == info.collider; });
    if (same == out.end())
      out.push_back(info);
    else if (info.distance < same->distance)
      *same = info;  // a mesh can be crossed more than once; keep its nearest hit
  }
  std::sort(out.begin(), out.end(), [](const RayHitInfo& a, const RayHitInfo& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider->id() < b.collider->id();
  });
  return out;
}

// ---------------------------------------------------------------------------------------------
// RayNeighbourhood

namespace {
// Collects the broadphase leaves a box reaches that the filter lets rays meet.
struct LeavesInBox : btDbvt::ICollide {
  LeavesInBox(FilteredRay& ray, btAlignedObjectArray<const btBroadphaseProxy*>& out)
      : ray_(ray), out_(out) {}
  void Process(const btDbvtNode* leaf) override {
    auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
    if (ray_.needsCollision(proxy)) out_.push_back(proxy);
  }
  FilteredRay& ray_;
  btAlignedObjectArray<const btBroadphaseProxy*>& out_;
};
}  // namespace

void RayNeighbourhood::Gather(const PhysicsWorld& world, const btVector3& lo, const btVector3& hi,
                              const RayQueryFilter& filter) {
  lo_ = lo;
  hi_ = hi;
  filter_ = &filter;
  proxies_.resize(0);
  FilteredRay ray(filter, false);
  LeavesInBox leaves(ray, proxies_);
  const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
  PhysicsWorld::Impl& impl = world.impl();
  for (const btDbvt& tree : impl.broadphase.m_sets)
    tree.collideTVNoStackAlloc(tree.m_root, box, impl.rayStack, leaves);
}

bool RayNeighbourhood::Covers(const btVector3& from, const btVector3& to) const {
  for (int i = 0; i < 3; ++i)
    if (std::min(from[i], to[i]) < lo_[i] || std::max(from[i], to[i]) > hi_[i]) return false;
  return filter_ != nullptr;
}

bool RayNeighbourhood::Raycast(const PhysicsWorld& world, const Vector3& origin,
                               const Vector3& direction, RayHitInfo& hit, float maxDistance) const {
  ++world.totals_.rayCasts;
  Vector3 unit;
  float length;
  if (!filter_ ||
      !PrepareRay(world.impl().broadphase, origin, direction, maxDistance, unit, length))
    return false;
  FilteredRay ray(*filter_, false);
  RayWalk walk(ToBt(origin), ToBt(origin + unit * length), ray);
  for (int i = 0; i < proxies_.size(); ++i) walk.process(proxies_[i]);
  if (!ray.nearest) return false;
  hit = MakeHit(*ray.nearest, origin, unit, length);
  return hit.collider != nullptr;
}

}  // namespace spokes
