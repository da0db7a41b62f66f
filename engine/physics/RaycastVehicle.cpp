#include "engine/physics/RaycastVehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <cmath>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RayNeighbourhood.h"

namespace spokes {
namespace {

using bt::FromBt;
using bt::ToBt;

constexpr float kDegrees = 57.29578f;

// Wheel rays through the game's own ray cast: past the vehicle's body and past triggers, so a
// checkpoint volume never reads as ground. Remembers what each wheel touched, in wheel order.
// The first ray of a step gathers what lies around all the wheels' rays once; every wheel's ray
// then tests only that (a ray outside the gathered box asks the whole world).
class WheelRays : public btVehicleRaycaster {
 public:
  WheelRays(const PhysicsWorld& world, const PhysicsBody& body) : world_(world) {
    filter_.ignoreBody = &body;
  }
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    if (grounds.empty() && vehicle) GatherAroundWheels();
    const Vector3 origin = FromBt(from);
    const Vector3 span = FromBt(to) - origin;
    const float length = glm::length(span);
    RayHitInfo hit;
    PhysicsCollider* ground = nullptr;
    const bool found = length > 0 && (around_.Covers(from, to)
                                          ? around_.Raycast(world_, origin, span, hit, length)
                                          : world_.Raycast(origin, span, hit, length, filter_));
    if (found) {
      result.m_hitPointInWorld = ToBt(hit.point);
      result.m_hitNormalInWorld = ToBt(hit.normal);
      result.m_distFraction = hit.distance / length;
      ground = hit.collider;
    }
    grounds.push_back(ground);
    return ground;
  }

  std::vector<PhysicsCollider*> grounds;
  const btRaycastVehicle* vehicle = nullptr;  // whose wheels cast the rays

 private:
  // Each wheel's ray runs from its suspension mount down by the rest length and the radius, as
  // btRaycastVehicle casts it once the step has placed the wheels.
  void GatherAroundWheels() {
    constexpr btScalar kPad = 0.05f;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (int i = 0; i < vehicle->getNumWheels(); ++i) {
      const btWheelInfo& w = vehicle->getWheelInfo(i);
      const btVector3 from = w.m_raycastInfo.m_hardPointWS;
      const btVector3 to = from + w.m_raycastInfo.m_wheelDirectionWS *
                                      (w.getSuspensionRestLength() + w.m_wheelsRadius);
      lo.setMin(from);
      lo.setMin(to);
      hi.setMax(from);
      hi.setMax(to);
    }
    const btVector3 pad(kPad, kPad, kPad);
    around_.Gather(world_, lo - pad, hi + pad, filter_);
  }

  const PhysicsWorld& world_;
  RayQueryFilter filter_;
  RayNeighbourhood around_;
};

}  // namespace

// Bullet's vehicle with the game's conventions: x right, y up, z forward; mounts kept relative to
// the body object's origin while its centre of mass moves; brakes given as forces.
class BulletVehicle : public btRaycastVehicle {
 public:
  BulletVehicle(RaycastVehicle& owner, btRigidBody* chassis, WheelRays& rays)
      : btRaycastVehicle(btVehicleTuning(), chassis, &rays), owner_(owner), rays_(rays) {
    setCoordinateSystem(0, 1, 2);
  }

  void updateAction(btCollisionWorld*, btScalar step) override {
    PhysicsBody& body = owner_.body();
    for (int i = 0; i < getNumWheels(); ++i) {
      btWheelInfo& w = getWheelInfo(i);
      w.m_chassisConnectionPointCS = ToBt(owner_.wheelSettings(i).connection - body.centerOfMass());
      w.m_brake = brakes[static_cast<size_t>(i)] * step;
    }
    // A kinematic body takes no impulses (and its zero inverse mass would divide by zero): the
    // wheels just follow it. A vehicle's body never sleeps: resting on springs is still motion.
    btRigidBody* chassis = getRigidBody();
    if (body.isKinematic() || chassis->getInvMass() == 0) {
      for (int i = 0; i < getNumWheels(); ++i) updateWheelTransform(i, false);
      return;
    }
    if (chassis->getActivationState() != DISABLE_DEACTIVATION)
      chassis->forceActivationState(DISABLE_DEACTIVATION);
    rays_.grounds.clear();
    updateVehicle(step);
  }

  std::vector<float> brakes;

 private:
  RaycastVehicle& owner_;
  WheelRays& rays_;
};

struct RaycastVehicle::Impl {
  Impl(RaycastVehicle& owner, const PhysicsWorld& world, PhysicsBody& body, btRigidBody* chassis)
      : rays(world, body), vehicle(owner, chassis, rays) {
    rays.vehicle = &vehicle;
  }
  WheelRays rays;
  BulletVehicle vehicle;
};

RaycastVehicle::RaycastVehicle(PhysicsWorld& world, PhysicsBody& body)
    : world_(world),
      body_(body),
      impl_(std::make_unique<Impl>(*this, world, body, body.body_.get())) {}

RaycastVehicle::~RaycastVehicle() = default;

void RaycastVehicle::AddToWorld() {
  world_.impl().world.addAction(&impl_->vehicle);
}

void RaycastVehicle::RemoveFromWorld() {
  world_.impl().world.removeAction(&impl_->vehicle);
}

int RaycastVehicle::AddWheel(const VehicleWheelSettings& s) {
  btRaycastVehicle::btVehicleTuning tuning;
  tuning.m_suspensionStiffness = s.stiffness;
  tuning.m_suspensionCompression = s.dampingCompression;
  tuning.m_suspensionDamping = s.dampingRelaxation;
  tuning.m_maxSuspensionTravelCm = s.maxTravel * 100.0f;
  tuning.m_frictionSlip = s.frictionSlip;
  tuning.m_maxSuspensionForce = s.maxSuspensionForce;
  btWheelInfo& w =
      impl_->vehicle.addWheel(ToBt(s.connection - body_.centerOfMass()), btVector3(0, -1, 0),
                              btVector3(-1, 0, 0), s.restLength, s.radius, tuning, s.front);
  w.m_rollInfluence = s.rollInfluence;
  settings_.push_back(s);
  impl_->vehicle.brakes.push_back(0);
  impl_->vehicle.updateWheelTransform(wheelCount() - 1, false);
  return wheelCount() - 1;
}

int RaycastVehicle::wheelCount() const {
  return impl_->vehicle.getNumWheels();
}

const VehicleWheelSettings& RaycastVehicle::wheelSettings(int wheel) const {
  return settings_.at(static_cast<size_t>(wheel));
}

VehicleWheelState RaycastVehicle::wheel(int index) const {
  const btWheelInfo& w = impl_->vehicle.getWheelInfo(index);
  VehicleWheelState s;
  s.inContact = w.m_raycastInfo.m_isInContact;
  s.contactPoint = FromBt(w.m_raycastInfo.m_contactPointWS);
  s.contactNormal = FromBt(w.m_raycastInfo.m_contactNormalWS);
  s.center = FromBt(w.m_worldTransform.getOrigin());
  s.suspensionLength = w.m_raycastInfo.m_suspensionLength;
  s.rotation = w.m_rotation * kDegrees;
  s.steering = w.m_steering * kDegrees;
  s.load = s.inContact ? w.m_wheelsSuspensionForce : 0.0f;
  const auto& grounds = impl_->rays.grounds;
  if (s.inContact && static_cast<size_t>(index) < grounds.size())
    s.ground = grounds[static_cast<size_t>(index)];
  return s;
}

bool RaycastVehicle::anyWheelInContact() const {
  for (int i = 0; i < wheelCount(); ++i)
    if (impl_->vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
  return false;
}

void RaycastVehicle::SetEngineForce(int wheel, float newtons) {
  if (newtons != 0) body_.WakeUp();
  impl_->vehicle.applyEngineForce(newtons, wheel);
}

void RaycastVehicle::SetBrake(int wheel, float newtons) {
  impl_->vehicle.brakes.at(static_cast<size_t>(wheel)) = std::max(0.0f, newtons);
}

void RaycastVehicle::SetSteering(int wheel, float degrees) {
  impl_->vehicle.setSteeringValue(degrees / kDegrees, wheel);
}

void RaycastVehicle::SetFrictionSlip(int wheel, float grip) {
  impl_->vehicle.getWheelInfo(wheel).m_frictionSlip = grip;
}

float RaycastVehicle::forwardSpeed() const {
  return glm::dot(body_.velocity(), body_.rotation() * Vector3(0, 0, 1));
}

void RaycastVehicle::ResetSuspension() {
  impl_->vehicle.resetSuspension();
  for (int i = 0; i < wheelCount(); ++i) {
    btWheelInfo& w = impl_->vehicle.getWheelInfo(i);
    w.m_rotation = 0;
    w.m_deltaRotation = 0;
    impl_->vehicle.updateWheelTransform(i, false);
  }
}

}  // namespace spokes
