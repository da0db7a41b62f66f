/*
 * Wraps a Bullet rigid body whose pose is that of its centre of mass, while callers speak of the
 * object's origin; com_ is the offset between the two, in the object's axes. Colliders are
 * children of one compound shape, and any change to them, the mass or the centre goes through
 * RebuildMassProperties, which moves the centre without moving the object. Followers are colliders
 * with collision objects of their own, placed again after a teleport. Kinematic bodies ignore
 * forces and set velocities.
 */
#include "engine/physics/PhysicsBody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"

namespace spokes {
namespace {
using bt::FromBt;
using bt::ToBt;

constexpr float kMinimumMass = 1e-7f;

// The product a * b^T; glm indexes the column first, hence m[c][r].
glm::mat3 Outer(const Vector3& a, const Vector3& b) {
  glm::mat3 m;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[c][r] = a[r] * b[c];
  return m;
}
}  // namespace

PhysicsBody::PhysicsBody(PhysicsWorld& world, const BodySettings& settings, const Vector3& position,
                         const Quaternion& rotation, void* user)
    : world_(world), settings_(settings), user_(user) {
  // Zero mass would make Bullet treat the body as static, so it is raised to the minimum.
  settings_.mass = std::max(settings_.mass, kMinimumMass);
  compound_ = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(settings_.mass, nullptr, compound_.get(),
                                                ToBt(inertia_));
  info.m_linearDamping = 0;  // drag is applied by ApplyDrag, the game's way
  info.m_angularDamping = 0;
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(bt::kBodyObject);
  body_->setCollisionFlags(body_->getCollisionFlags() |
                           btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  body_->setSleepingThresholds(0.1f, 0.1f);
  // Placed before it is added, so that the broadphase files its bounds at the right spot.
  SetComTransform(position, rotation);
  AddToWorld();
}

PhysicsBody::~PhysicsBody() = default;

// ---------------------------------------------------------------------------------------------
// World membership and kinds

void PhysicsBody::AddToWorld() {
  if (settings_.isKinematic) {
    body_->setCollisionFlags((body_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT));
    body_->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body_->setCollisionFlags(body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    // Forced because Bullet's plain setActivationState will not leave DISABLE_DEACTIVATION, the
    // state a kinematic body was given.
    body_->forceActivationState(ACTIVE_TAG);
  }
  // Comes before addRigidBody, which hands world gravity only to bodies that are not static and
  // scales it by the mass set here.
  ApplyMassProperties();
  if (settings_.useGravity) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  int group = settings_.isKinematic ? bt::kKinematicGroup : bt::kDynamicGroup;
  world_.impl().world.addRigidBody(body_.get(), group, bt::MaskOf(group));
}

void PhysicsBody::RemoveFromWorld() {
  world_.impl().world.removeRigidBody(body_.get());
}

void PhysicsBody::SetKinematic(bool kinematic) {
  if (kinematic == settings_.isKinematic) return;
  // Bullet files static and moving objects apart in its broadphase, so the body goes out and in.
  RemoveFromWorld();
  settings_.isKinematic = kinematic;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  // Bullet derives a kinematic body's velocity from the difference between this pose and the
  // current one; making them equal keeps an earlier move from counting as motion.
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
  AddToWorld();
}

void PhysicsBody::SetUseGravity(bool use) {
  settings_.useGravity = use;
  if (use) {
    body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    // Bullet hands out world gravity when a body is added, so a body already in the world must be
    // given it here.
    body_->setGravity(world_.impl().world.getGravity());
  } else {
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  WakeUp();
}

void PhysicsBody::SetMass(float mass) {
  settings_.mass = std::max(mass, kMinimumMass);
  RebuildMassProperties();
}

// ---------------------------------------------------------------------------------------------
// Pose

void PhysicsBody::SetComTransform(const Vector3& position, const Quaternion& rotation) {
  // With com_ (0, 0.5, 0) and no rotation, an object at (2, 1, 0) gives a Bullet pose at (2, 1.5,
  // 0); position() subtracts the same offset again.
  body_->setCenterOfMassTransform(ToBt(position + glm::normalize(rotation) * com_, rotation));
}

Vector3 PhysicsBody::position() const {
  const btTransform& t = body_->getWorldTransform();
  return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * com_;
}

Quaternion PhysicsBody::rotation() const {
  return FromBt(body_->getWorldTransform().getRotation());
}

void PhysicsBody::Teleport(const Vector3& position, const Quaternion& rotation) {
  SetComTransform(position, rotation);
  // Refreshes the bounds at once, so queries before the next step find the body in its new place.
  // A body outside the world has no handle and nothing to refresh.
  if (body_->getBroadphaseHandle()) world_.impl().world.updateSingleAabb(body_.get());
  WakeUp();
  PlaceFollowers();
}

void PhysicsBody::MovePosition(const Vector3& position) {
  if (!settings_.isKinematic) return Teleport(position, rotation());
  btTransform t = body_->getWorldTransform();
  t.setOrigin(ToBt(position + rotation() * com_));
  body_->setWorldTransform(t);  // the step derives the kinematic velocity from this move
}

void PhysicsBody::MoveRotation(const Quaternion& rotation) {
  if (!settings_.isKinematic) return Teleport(position(), rotation);
  // The turn is about the object's origin, so the centre of mass swings round it: with com_ (0, 0,
  // 1), a quarter turn about y takes the offset to (1, 0, 0). Reading the origin from the current
  // pose also lets MovePosition and MoveRotation combine within a step.
  Vector3 origin = position();
  Quaternion q = glm::normalize(rotation);
  body_->setWorldTransform(ToBt(origin + q * com_, q));
}

// ---------------------------------------------------------------------------------------------
// Motion

Vector3 PhysicsBody::velocity() const {
  return FromBt(body_->getLinearVelocity());
}

void PhysicsBody::SetVelocity(const Vector3& v) {
  if (settings_.isKinematic) return;
  body_->setLinearVelocity(ToBt(v));
  WakeUp();
}

Vector3 PhysicsBody::angularVelocity() const {
  return FromBt(body_->getAngularVelocity());
}

void PhysicsBody::SetAngularVelocity(const Vector3& w) {
  if (settings_.isKinematic) return;
  body_->setAngularVelocity(ToBt(w));
  WakeUp();
}

Vector3 PhysicsBody::GetPointVelocity(const Vector3& worldPoint) const {
  return FromBt(
      body_->getVelocityInLocalPoint(ToBt(worldPoint) - body_->getCenterOfMassPosition()));
}

Vector3 PhysicsBody::worldCenterOfMass() const {
  return FromBt(body_->getCenterOfMassPosition());
}

void PhysicsBody::AddForce(const Vector3& force, ForceMode mode) {
  if (settings_.isKinematic) return;
  // A sleeping body is not integrated, so it has to be awake for the force to move it.
  WakeUp();
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      body_->applyCentralForce(ToBt(force * settings_.mass));
      // Bullet divides by the mass again: an acceleration of 2 on 80 kg is passed on as a force of
      // 160.
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      body_->applyCentralImpulse(ToBt(force * settings_.mass));
      break;
  }
}

void PhysicsBody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                                     ForceMode mode) {
  if (settings_.isKinematic) return;
  WakeUp();
  btVector3 arm = ToBt(worldPoint) - body_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force:
      body_->applyForce(ToBt(force), arm);
      break;
    case ForceMode::Acceleration:
      // Only the mass is cancelled out; the spin that the arm causes still depends on the inertia.
      body_->applyForce(ToBt(force * settings_.mass), arm);
      break;
    case ForceMode::Impulse:
      body_->applyImpulse(ToBt(force), arm);
      break;
    case ForceMode::VelocityChange:
      body_->applyImpulse(ToBt(force * settings_.mass), arm);
      break;
  }
}

void PhysicsBody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (settings_.isKinematic) return;
  WakeUp();
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(t);
      break;
    case ForceMode::Acceleration: {
      // The torque that gives this angular acceleration: I * alpha, with I in world axes.
      btMatrix3x3 basis = body_->getWorldTransform().getBasis();
      // The transpose of a rotation is its inverse, so this takes the vector into body axes, where
      // the inertia is just three numbers.
      btVector3 local = basis.transpose() * t;
      btVector3 scaled(local.x() * inertia_.x, local.y() * inertia_.y, local.z() * inertia_.z);
      body_->applyTorque(basis * scaled);
      break;
    }
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      // Bypasses the inertia altogether. The angular factor, which Bullet's torque calls apply
      // themselves, has to be applied by hand so that locked axes stay locked.
      body_->setAngularVelocity(body_->getAngularVelocity() + t * body_->getAngularFactor());
      break;
  }
}

void PhysicsBody::ApplyDrag(float dt) {
  // Recorded before the early return, so kinematic and sleeping bodies have a current value too.
  velocityBeforeStep_ = velocity();
  if (settings_.isKinematic || !body_->isActive()) return;
  // Dividing keeps the factor above zero for any drag that is not negative: with dt 0.02 and drag
  // 100 it is 1/3, where 1 - dt * drag would be -1 and reverse the motion.
  body_->setLinearVelocity(body_->getLinearVelocity() * (1.0f / (1.0f + dt * settings_.drag)));
  body_->setAngularVelocity(body_->getAngularVelocity() *
                            (1.0f / (1.0f + dt * settings_.angularDrag)));
}

void PhysicsBody::ClampAngularVelocity() {
  if (settings_.isKinematic || !std::isfinite(settings_.maxAngularVelocity)) return;
  btVector3 w = body_->getAngularVelocity();
  float speed = w.length();
  // A negative limit counts as zero, and an infinite one has already returned above. The axis is
  // kept: a speed of 14 under a limit of 7 halves the vector.
  float limit = std::max(0.0f, settings_.maxAngularVelocity);
  if (speed > limit) body_->setAngularVelocity(speed > 0 ? w * (limit / speed) : w);
}

void PhysicsBody::Sleep() {
  if (settings_.isKinematic) return;
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void PhysicsBody::WakeUp() {
  if (!settings_.isKinematic) body_->activate(true);
}

bool PhysicsBody::IsSleeping() const {
  return body_->getActivationState() == ISLAND_SLEEPING;
}

// ---------------------------------------------------------------------------------------------
// Colliders and mass properties

void PhysicsBody::AddChild(PhysicsCollider* collider) {
  children_.push_back(collider);
  // The identity is only a placeholder; the rebuild below sets the child's real place. Both lists
  // grow at the end, so a collider has the same index in each.
  compound_->addChildShape(btTransform::getIdentity(), collider->shape_.get());
  RebuildMassProperties();
}

void PhysicsBody::RemoveChild(PhysicsCollider* collider) {
  auto it = std::find(children_.begin(), children_.end(), collider);
  if (it == children_.end()) return;
  int index = static_cast<int>(it - children_.begin());
  // Bullet moves the last child into the freed slot; mirror that so indices keep matching.
  compound_->removeChildShapeByIndex(index);
  // Removing B from A, B, C, D leaves A, D, C in both lists.
  std::swap(children_[index], children_.back());
  children_.pop_back();
  RebuildMassProperties();
}

void PhysicsBody::UpdateChild(PhysicsCollider*) {
  RebuildMassProperties();
}

void PhysicsBody::RemoveFollower(PhysicsCollider* collider) {
  followers_.erase(std::remove(followers_.begin(), followers_.end(), collider), followers_.end());
}

std::vector<btBroadphaseProxy*> PhysicsBody::Proxies() const {
  std::vector<btBroadphaseProxy*> out;
  if (btBroadphaseProxy* own = body_->getBroadphaseHandle()) out.push_back(own);
  for (const PhysicsCollider* c : followers_)
    if (c->object_ && c->object_->getBroadphaseHandle())
      out.push_back(c->object_->getBroadphaseHandle());
  return out;
}

void PhysicsBody::PlaceFollowers() {
  for (PhysicsCollider* c : followers_) c->PlaceOwnObject();
}

void PhysicsBody::SetCenterOfMass(const Vector3& local) {
  // Set before the early return, so that naming the present centre still fixes it against later
  // collider changes.
  comExplicit_ = true;
  if (local == com_) return;
  RebuildMassProperties(&local);
}

void PhysicsBody::ResetCenterOfMass() {
  comExplicit_ = false;
  RebuildMassProperties();
}

void PhysicsBody::RebuildMassProperties(const Vector3* explicitCom) {
  // Pose and velocities are read first, because position() depends on com_, which changes below.
  Vector3 objectPosition = position();
  Quaternion objectRotation = rotation();
  Vector3 oldCom = worldCenterOfMass();
  Vector3 v = velocity(), w = angularVelocity();

  // Solid colliders share the mass by volume; the tensor is taken about their volume centre.
  float totalVolume = 0;
  Vector3 centroid(0);
  for (PhysicsCollider* c : children_) {
    float vol = c->shape().Volume();
    totalVolume += vol;
    // Volumes 1 at x = 0 and 3 at x = 2 put the centroid at 6 / 4 = 1.5. Shapes without volume
    // have no say.
    centroid += vol * c->position_;
  }
  if (totalVolume > 0) centroid /= totalVolume;
  if (explicitCom)
    com_ = *explicitCom;
  else if (!comExplicit_)
    com_ = centroid;

  if (totalVolume > 0) {
    glm::mat3 tensor(0.0f);
    for (PhysicsCollider* c : children_) {
      float m = settings_.mass * c->shape().Volume() / totalVolume;
      btVector3 principal;
      c->shape_->calculateLocalInertia(m, principal);
      glm::mat3 r = glm::mat3_cast(c->rotation_);
      glm::mat3 local(0.0f);
      local[0][0] = principal.x();
      local[1][1] = principal.y();
      local[2][2] = principal.z();
      // Parallel axis theorem: a mass of 2 at d = (1, 0, 0) adds 2 to the y and z moments and
      // nothing to x.
      Vector3 d = c->position_ - centroid;
      tensor +=
          r * local * glm::transpose(r) + m * (glm::dot(d, d) * glm::mat3(1.0f) - Outer(d, d));
    }
    // Bullet takes three moments along the body's own axes, so the off-diagonal terms are left
    // out.
    inertia_ = {tensor[0][0], tensor[1][1], tensor[2][2]};
  } else {
    // No solid shape to measure: a ball half a metre across.
    inertia_ = Vector3(0.1f * settings_.mass);
  }

  for (size_t i = 0; i < children_.size(); ++i) {
    PhysicsCollider* c = children_[i];
    // The compound's origin is the centre of mass, so each child shifts by -com_. The bounds are
    // recalculated once after the loop, not for every child.
    compound_->updateChildTransform(static_cast<int>(i), ToBt(c->position_ - com_, c->rotation_),
                                    false);
  }
  compound_->recalculateLocalAabb();
  ApplyMassProperties();
  // Uses the new com_ with the old object pose, so the object stays where it was and only Bullet's
  // centre moves.
  SetComTransform(objectPosition, objectRotation);
  if (!settings_.isKinematic) {
    // Every point of the body keeps its velocity: the new centre moves as that point did.
    Vector3 newCom = worldCenterOfMass();
    // With w = (0, 0, 2) and the centre moved by (1, 0, 0), the linear velocity gains (0, 2, 0).
    body_->setLinearVelocity(ToBt(v + glm::cross(w, newCom - oldCom)));
    body_->setAngularVelocity(ToBt(w));
  }
  if (body_->getBroadphaseHandle()) world_.impl().world.updateSingleAabb(body_.get());
  // Bullet holds constraint frames relative to the centre of mass, which may just have moved.
  for (PhysicsJoint* j : joints_) j->UpdateFrames();
}

void PhysicsBody::ApplyMassProperties() {
  if (settings_.isKinematic)
    body_->setMassProps(0, btVector3(0, 0, 0));
  else
    body_->setMassProps(settings_.mass, ToBt(inertia_));
  // setMassProps stores only the inertia in body axes; the world tensor the solver reads has to be
  // renewed from it.
  body_->updateInertiaTensor();
}

}  // namespace spokes
