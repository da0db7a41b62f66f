/*
 * Stores each object's pose relative to its parent and works out the world pose on demand. World
 * position and rotation are cached: a local write goes through Touch, which marks the whole
 * subtree stale, and the next world read recomputes them from the parents. World scale, point
 * conversions and matrices are not cached and walk up the parents on each call. Settle comes
 * before the local fields are used, so a pending deferred pose is applied first. The hierarchy
 * methods keep parent_, children_ and the scene's root list in agreement.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Euler.h"

namespace spokes {

// Only this transform's version rises; children get a stale world pose but keep their versions, as
// their local poses have not changed.
void Transform::Touch() {
  ++version_;
  MarkWorldPoseStale();
}

void Transform::MarkWorldPoseStale() {
  if (worldPoseStale_) return;
  worldPoseStale_ = true;
  for (Transform* c : children_) c->MarkWorldPoseStale();
}

void Transform::SetLocalPosition(const Vector3& p) {
  Settle();  // a write lands on top of the current pose, as it would on a written one
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  Settle();
  // Kept at unit length, because rotating by any other quaternion would distort lengths.
  localRotation_ = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(const Vector3& s) {
  Settle();
  localScale_ = s;
  Touch();
}
Vector3 Transform::localEulerAngles() const {
  return EulerAngles(localRotation());
}
void Transform::SetLocalEulerAngles(const Vector3& e) {
  SetLocalRotation(Euler(e));
}

Vector3 Transform::position() const {
  Settle();
  if (worldPoseStale_) {
    // The parent's pose first: it keeps every transform above a fresh one fresh as well.
    if (parent_) parent_->rotation();
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    // Normalising at each level keeps rounding errors from building up down a long chain.
    worldRotation_ =
        parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
    worldPoseStale_ = false;
  }
  return worldPosition_;
}
// Converts to the parent's space first: under an unrotated parent at x = 10 with scale 2, world x
// = 14 becomes local x = 2.
void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
Quaternion Transform::rotation() const {
  Settle();
  if (worldPoseStale_) position();  // works out both
  return worldRotation_;
}
// World rotation is parent times local, so the local one is the parent's inverse times the wanted
// rotation.
void Transform::SetRotation(const Quaternion& q) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
Vector3 Transform::eulerAngles() const {
  return EulerAngles(rotation());
}
void Transform::SetEulerAngles(const Vector3& e) {
  SetRotation(Euler(e));
}
// Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
// sits below an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
  Settle();
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::forward() const {
  return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
  return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
  return rotation() * Vector3(0, 1, 0);
}

// The order is scale, rotate, move, then the same in each parent. Point (1,0,0) with scale 2, a 90
// degree turn about y and position (5,0,0) gives (5,0,-2).
Vector3 Transform::TransformPoint(const Vector3& local) const {
  Settle();
  Vector3 p = localPosition_ + localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformPoint(p) : p;
}
// Undoes TransformPoint in reverse, outermost parent first. An axis with zero scale cannot be
// inverted and yields 0 instead of infinity.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  Settle();
  Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector3 d = glm::inverse(localRotation_) * (p - localPosition_);
  auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {safeDiv(d.x, localScale_.x), safeDiv(d.y, localScale_.y), safeDiv(d.z, localScale_.z)};
}
Vector3 Transform::TransformDirection(const Vector3& local) const {
  return rotation() * local;
}
Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return glm::inverse(rotation()) * world;
}
Vector3 Transform::TransformVector(const Vector3& local) const {
  Settle();
  Vector3 v = localRotation_ * (localScale_ * local);
  return parent_ ? parent_->TransformVector(v) : v;
}
Matrix4x4 Transform::localToWorldMatrix() const {
  Settle();
  Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(Matrix4x4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
  // A local delta is only rotated into world space, so the object's scale does not stretch the
  // distance.
  SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}
void Transform::Rotate(const Vector3& eulers, bool worldSpace) {
  Quaternion r = Euler(eulers);
  // Multiplying on the left turns about the world axes, on the right about the object's own axes.
  if (worldSpace)
    SetRotation(r * rotation());
  else
    SetLocalRotation(localRotation() * r);
}
void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  Vector3 f = worldPoint - position();
  // A target at the transform's own position gives no direction, so the rotation is left alone.
  if (glm::length(f) < 1e-6f) return;
  f = glm::normalize(f);
  // The cross product order makes x, y and z right-handed: up (0,1,0) and f (0,0,1) give r
  // (1,0,0), and then u (0,1,0).
  Vector3 r = glm::cross(worldUp, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);  // looking straight up/down
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: the rotated x, y and z axes
  SetRotation(glm::quat_cast(m));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// Goes down one level per path part: "arm/hand" looks for "arm" among the direct children, then
// "hand" among that one's. The first of several equal names wins, and a missing part ends the
// search with null.
Transform* Transform::Find(const std::string& path) const {
  const Transform* t = this;
  size_t start = 0;
  while (t && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part =
        path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject()->name == part) {
        next = c;
        break;
      }
    t = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

// A transform counts as its own child here, which is how SetParent also refuses to parent an
// object to itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

size_t Transform::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : gameObject()->scene()->roots();
  auto it = std::find(list.begin(), list.end(), this);
  return static_cast<size_t>(it - list.begin());
}

void Transform::SetSiblingIndex(size_t index) {
  auto& list = parent_ ? parent_->children_ : gameObject()->scene()->rootsMutable();
  auto it = std::find(list.begin(), list.end(), this);
  if (it == list.end()) return;
  list.erase(it);
  // The index applies to the list after removal: moving A to 1 in A, B, C gives B, A, C. Larger
  // values put it last.
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
  Engine::Current().MarkStructureChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // The world pose must be read before relinking, since afterwards it would be worked out through
  // the new parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  GameObject* go = gameObject();
  Scene* oldScene = go->scene();
  if (parent_) {
    std::erase(parent_->children_, this);
  } else if (oldScene) {
    std::erase(oldScene->rootsMutable(), this);
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    newParent->gameObject()->ForgetHooklessBelow();
    Scene* target = newParent->gameObject()->scene();
    if (target != oldScene) Scene::MoveSubtree(*go, *oldScene, *target);
  } else if (oldScene) {
    oldScene->rootsMutable().push_back(this);
  }
  if (worldPositionStays) {
    // These setters convert through parent_, so they must come after the relinking. Scale is
    // divided out likewise: world scale 6 under a parent of scale 2 becomes local 3.
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    SetLocalScale(
        {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)});
  }
  // Needed even when the local pose is kept, because a new parent changes the world pose.
  Touch();
  Engine::Current().OnHierarchyChanged(*go);
}

}  // namespace spokes
