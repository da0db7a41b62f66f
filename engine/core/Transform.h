#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, and the hierarchy.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DeferredPose.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class Transform : public Component {
  SPOKES_COMPONENT(Transform)

 public:
  Vector3 localPosition() const {
    Settle();
    return localPosition_;
  }
  void SetLocalPosition(const Vector3& p);
  Quaternion localRotation() const {
    Settle();
    return localRotation_;
  }
  void SetLocalRotation(const Quaternion& q);
  Vector3 localScale() const {
    Settle();
    return localScale_;
  }
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vector3& e);

  Vector3 position() const;  // world
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;  // world
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const;  // world, each in 0..360
  void SetEulerAngles(const Vector3& e);
  Vector3 lossyScale() const;
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;  // rotation only
  Vector3 InverseTransformDirection(const Vector3& world) const;
  Vector3 TransformVector(const Vector3& local) const;  // rotation and scale
  Matrix4x4 localToWorldMatrix() const;
  void Translate(const Vector3& delta, bool worldSpace = false);
  void Rotate(const Vector3& eulers, bool worldSpace = false);
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = {0, 1, 0});

  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  Transform* root();
  Transform* Find(const std::string& childName) const;  // direct child by name, "a/b" paths
  bool IsChildOf(const Transform* other) const;
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);

  // Bumped on every change of this transform's local pose (physics uses it to spot teleports).
  uint64_t version() const { return version_; }

  // The pose that writes this transform on demand (an animated bone's skeleton), or none. Every
  // read or write of the transform, and every world-pose read below it, first brings a pending
  // pose up to date. The owner clears it before it goes away.
  void SetDeferredPose(DeferredPose* pose) { pose_ = pose; }
  DeferredPose* deferredPose() const { return pose_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;
  friend class DeferredPose;
  void Settle() const {
    if (pose_ && pose_->posePending()) pose_->ResolvePose();
  }
  void Touch();
  // Marks the memoised world pose of this transform and of everything below it as out of date.
  // Stops at a transform already marked: everything below a marked one is marked too, because
  // a world pose is only worked out after the poses above it (see position() and rotation()).
  void MarkWorldPoseStale();

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t version_ = 0;
  // World position and rotation as last worked out, through the same steps as walking up the
  // parents each time (so the values are the same to the bit); the pose code asks for them many
  // times per frame down long chains of bones.
  mutable Vector3 worldPosition_{0, 0, 0};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable bool worldPoseStale_ = true;
  DeferredPose* pose_ = nullptr;
};

}  // namespace spokes
