/*
 * Keeps one collider in the physics world matched to a component's fields and transform. OnEnable
 * registers with the system and Attach creates the collider on the nearest live body, or as static
 * geometry. Before each step Sync compares current values with the applied ones and pushes what
 * differs. Attach and Sync both record what they sent, so the next comparison starts from there.
 */
#include "engine/physics/Collider.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace spokes {

void Collider::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("isTrigger", isTrigger);
  v.Field("material", material);
}

void Collider::OnEnable() {
  system_ = PhysicsSystem::Require(*this);
  if (!system_) return;
  system_->Add(*this);
  Attach();
}

void Collider::OnDisable() {
  if (!system_) return;
  // Detach destroys the collider through system_, so the pointer is cleared last.
  Detach();
  system_->Remove(*this);
  system_ = nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
  return attached_;
}

Bounds Collider::bounds() const {
  // Without a built collider the result is a zero-size box at the object's position.
  if (!collider_) return Bounds(transform()->position(), Vector3(0));
  Vector3 lo, hi;
  collider_->GetBounds(lo, hi);
  return Bounds::FromMinMax(lo, hi);
}

void Collider::Rebuild() {
  // Only a flag is set, so several calls before one step cost a single rebuild.
  rebuild_ = true;
}

void Collider::PoseIn(Rigidbody* body, Vector3& position, Quaternion& rotation) const {
  const Transform* t = transform();
  Vector3 p = t->TransformPoint(localCenter());
  Quaternion q = t->rotation();
  if (body) {
    // In the body object's axes (unscaled): that is how the body places its parts.
    Quaternion inv = glm::inverse(body->transform()->rotation());
    p = inv * (p - body->transform()->position());
    q = inv * q;
  }
  position = p;
  rotation = q;
}

uint64_t Collider::PoseSignature() const {
  // Versions only grow, so their sum along the chain changes whenever any of them does; the
  // chain stops at the body, whose own moves do not move its parts.
  uint64_t sum = 0, depth = 0;
  const Transform* stop = attached_ ? attached_->transform() : nullptr;
  for (const Transform* t = transform(); t && t != stop; t = t->parent()) {
    sum += t->version();
    ++depth;
  }
  // Depth in the low part tells a reparenting from a move. Versions 3 and 5 give 8 * 64 + 2 = 514;
  // one more move gives 578.
  return sum * 64 + depth;
}

void Collider::Attach() {
  Detach();
  Rigidbody* body = nullptr;
  // A Rigidbody without a live physics body is passed over, and the search goes on upwards.
  for (Transform* t = transform(); t && !body; t = t->parent())
    if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->body()) body = rb;
  attached_ = body;
  // Called for its side effect: the current fields count as applied, even if validation fails
  // below, so Sync retries a bad shape only after an edit.
  TakeShapeChange();
  appliedScale_ = transform()->lossyScale();
  ColliderSettings settings{Describe(appliedScale_), isTrigger, material};
  std::string problem = ValidateShape(settings.shape);
  if (!problem.empty()) {
    Log::Error("{} on '{}': {}; it collides with nothing", TypeName(), gameObject()->name, problem);
    return;
  }
  Vector3 p;
  Quaternion q;
  PoseIn(body, p, q);
  collider_ = system_->world().CreateCollider(settings, body ? body->body() : nullptr, p, q, this);
  appliedTrigger_ = isTrigger;
  appliedMaterial_ = material.get();
  // PoseSignature stops at attached_, which must therefore be set by now.
  signature_ = PoseSignature();
  rebuild_ = false;
}

void Collider::Detach() {
  if (collider_) system_->world().DestroyCollider(collider_);
  collider_ = nullptr;
  attached_ = nullptr;
}

void Collider::Sync() {
  if (rebuild_) return Attach();
  if (!collider_) {
    if (TakeShapeChange()) Attach();  // a shape that could not be built may have been fixed
    return;
  }
  if (material.get() != appliedMaterial_) {
    collider_->SetMaterial(material);
    appliedMaterial_ = material.get();
  }
  if (isTrigger != appliedTrigger_) {
    collider_->SetTrigger(isTrigger);
    appliedTrigger_ = isTrigger;
  }
  bool shapeChanged = TakeShapeChange();
  uint64_t signature = PoseSignature();
  // The usual exit for a collider at rest. A changed center also counts as a shape change, so it
  // gets past this to the new pose below.
  if (!shapeChanged && signature == signature_) return;
  signature_ = signature;
  Vector3 scale = transform()->lossyScale();
  // The signature also changes on plain moves, so comparing the scale avoids replacing the shape
  // for those.
  if (shapeChanged || scale != appliedScale_) {
    appliedScale_ = scale;
    ShapeDesc shape = Describe(scale);
    std::string problem = ValidateShape(shape);
    if (!problem.empty() || !collider_->SetShape(shape))
      Log::Error("{} on '{}': {}; keeping its last shape", TypeName(), gameObject()->name, problem);
  }
  Vector3 p;
  Quaternion q;
  PoseIn(attached_, p, q);
  collider_->SetPose(p, q);
}

}  // namespace spokes
