/*
 * Ties a game object's transform to a body in the physics world and passes the component's calls
 * on to that body. The body exists only between OnEnable and OnDisable. Setters for stored
 * properties write settings_ first, so a value set while there is no body reaches the next one
 * created; velocities, forces and sleep calls have no such store and are dropped.
 * SyncFromTransform carries moves made by code into the body, WriteToTransform carries the body's
 * pose back, and both compare or update the written pose to tell the two kinds of move apart.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Rigidbody, [](TypeBuilder<Rigidbody>& t) {
  t.Method("Sleep", &Rigidbody::Sleep);
  t.Method("WakeUp", &Rigidbody::WakeUp);
});

void Rigidbody::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("mass", settings_.mass);
  v.Field("drag", settings_.drag);
  v.Field("angularDrag", settings_.angularDrag);
  v.Field("useGravity", settings_.useGravity);
  v.Field("isKinematic", settings_.isKinematic);
  v.Field("maxAngularVelocity", settings_.maxAngularVelocity);
  v.Field("solverIterations", settings_.solverIterations);
}

void Rigidbody::OnEnable() {
  system_ = PhysicsSystem::Require(*this);
  // With no system there is no body either, and each later call takes its no-body branch.
  if (!system_) return;
  Transform* t = transform();
  body_ = system_->world().CreateBody(settings_, t->position(), t->rotation(), this);
  // Starting with the written pose equal to the transform's keeps the first SyncFromTransform from
  // seeing a move that nobody made.
  writtenPosition_ = t->position();
  writtenRotation_ = t->rotation();
  stepStartPosition_ = writtenPosition_;
  stepStartRotation_ = writtenRotation_;
  system_->Add(*this);
  // The centre of mass is kept outside settings_, so a value set earlier has to be given to each
  // new body separately.
  if (comSet_) body_->SetCenterOfMass(com_);
}

// body_ is cleared before Remove runs, so code reached from there finds body() null and not a body
// on its way out. The pointer travels on in gone.
void Rigidbody::OnDisable() {
  if (!system_) return;
  PhysicsBody* gone = body_;
  body_ = nullptr;
  system_->Remove(*this, gone);
  system_ = nullptr;
}

void Rigidbody::SyncFromTransform() {
  Transform* t = transform();
  Vector3 p = t->position();
  Quaternion q = t->rotation();
  // The comparison is exact, so the smallest change to the transform teleports the body. That
  // works because the written pose was read from the transform itself.
  if (p != writtenPosition_ || q != writtenRotation_) {
    body_->Teleport(p, q);
    // Both ends of the step move together. After a jump from x = 0 to x = 100 a frame drawn
    // halfway shows 100, where a stale start would show 50.
    writtenPosition_ = stepStartPosition_ = p;
    writtenRotation_ = stepStartRotation_ = q;
  }
}

void Rigidbody::WriteToTransform() {
  Transform* t = transform();
  // The old end of the step becomes the new start, so this copy must come before the written pose
  // is overwritten below.
  stepStartPosition_ = writtenPosition_;
  stepStartRotation_ = writtenRotation_;
  t->SetPositionAndRotation(body_->position(), body_->rotation());
  // Read back what the transform holds, so rounding in its local pose is not taken for a move.
  writtenPosition_ = t->position();
  writtenRotation_ = t->rotation();
}

Vector3 Rigidbody::velocity() const {
  return body_ ? body_->velocity() : Vector3(0);
}
void Rigidbody::SetVelocity(const Vector3& v) {
  if (body_) body_->SetVelocity(v);
}
Vector3 Rigidbody::angularVelocity() const {
  return body_ ? body_->angularVelocity() : Vector3(0);
}
void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (body_) body_->SetAngularVelocity(w);
}
Vector3 Rigidbody::GetPointVelocity(const Vector3& p) const {
  return body_ ? body_->GetPointVelocity(p) : Vector3(0);
}

void Rigidbody::SetMass(float mass) {
  settings_.mass = mass;
  if (body_) body_->SetMass(mass);
}
void Rigidbody::SetDrag(float drag) {
  settings_.drag = drag;
  if (body_) body_->SetDrag(drag);
}
void Rigidbody::SetAngularDrag(float drag) {
  settings_.angularDrag = drag;
  if (body_) body_->SetAngularDrag(drag);
}
void Rigidbody::SetUseGravity(bool use) {
  settings_.useGravity = use;
  if (body_) body_->SetUseGravity(use);
}
void Rigidbody::SetKinematic(bool kinematic) {
  settings_.isKinematic = kinematic;
  if (body_) body_->SetKinematic(kinematic);
}
void Rigidbody::SetMaxAngularVelocity(float w) {
  settings_.maxAngularVelocity = w;
  if (body_) body_->SetMaxAngularVelocity(w);
}
void Rigidbody::SetSolverIterations(int n) {
  settings_.solverIterations = n;
  if (body_) body_->SetSolverIterations(n);
}

Vector3 Rigidbody::centerOfMass() const {
  return body_ ? body_->centerOfMass() : com_;
}
void Rigidbody::SetCenterOfMass(const Vector3& local) {
  comSet_ = true;
  com_ = local;
  if (body_) body_->SetCenterOfMass(local);
}
void Rigidbody::ResetCenterOfMass() {
  comSet_ = false;
  if (body_) body_->ResetCenterOfMass();
}
Vector3 Rigidbody::worldCenterOfMass() const {
  return body_ ? body_->worldCenterOfMass() : transform()->TransformPoint(com_);
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
  if (body_) body_->AddForce(f, mode);
}
// The force is given in the body's axes and turned into world axes here. With the body a quarter
// turn about y, (0, 0, 10) is applied as (10, 0, 0).
void Rigidbody::AddRelativeForce(const Vector3& f, ForceMode mode) {
  if (body_) body_->AddForce(body_->rotation() * f, mode);
}
void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
  if (body_) body_->AddTorque(t, mode);
}
void Rigidbody::AddRelativeTorque(const Vector3& t, ForceMode mode) {
  if (body_) body_->AddTorque(body_->rotation() * t, mode);
}
void Rigidbody::AddForceAtPosition(const Vector3& f, const Vector3& p, ForceMode mode) {
  if (body_) body_->AddForceAtPosition(f, p, mode);
}

// While enabled this is the body's pose, which differs from a transform just moved by code until
// SyncFromTransform has run.
Vector3 Rigidbody::position() const {
  return body_ ? body_->position() : transform()->position();
}
Quaternion Rigidbody::rotation() const {
  return body_ ? body_->rotation() : transform()->rotation();
}
void Rigidbody::MovePosition(const Vector3& p) {
  if (body_) body_->MovePosition(p);
}
void Rigidbody::MoveRotation(const Quaternion& q) {
  if (body_) body_->MoveRotation(q);
}

void Rigidbody::Sleep() {
  if (body_) body_->Sleep();
}
void Rigidbody::WakeUp() {
  if (body_) body_->WakeUp();
}
bool Rigidbody::IsSleeping() const {
  return body_ && body_->IsSleeping();
}

}  // namespace spokes
