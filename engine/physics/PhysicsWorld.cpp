#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/DriveConstraint.h"
#include "engine/physics/PairDispatch.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/TriangleContacts.h"

namespace spokes {
namespace {
using bt::FromBt;
using bt::ToBt;

// Below this sliding speed at a contact the surfaces stick and static friction holds them.
constexpr float kStickSpeed = 0.05f;
const SurfaceMaterial kDefaultSurface{};

const PhysicsCollider* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
  // A triangle of a mesh or height field has no owner of its own: climb to the shape that does.
  for (const btCollisionObjectWrapper* w = wrapper; w; w = w->m_parent)
    if (void* p = w->getCollisionShape()->getUserPointer())
      return static_cast<const PhysicsCollider*>(p);
  return nullptr;
}

btVector3 VelocityAt(const btCollisionObject* object, const btVector3& point) {
  const btRigidBody* body = btRigidBody::upcast(object);
  if (!body) return btVector3(0, 0, 0);
  return body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition());
}

// Called by Bullet for every contact point found, new or refreshed, so friction written to a
// material in one step is used by the contacts of the next. Contacts with the triangles of
// height fields and meshes are first set straight.
bool CombineContactMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0,
                             int index0, const btCollisionObjectWrapper* w1, int part1,
                             int index1) {
  bt::SettleTriangleContact(cp, w0, part0, index0, w1, part1, index1);
  const PhysicsCollider* c0 = ColliderOfWrapper(w0);
  const PhysicsCollider* c1 = ColliderOfWrapper(w1);
  const SurfaceMaterial& m0 = c0 ? c0->material() : kDefaultSurface;
  const SurfaceMaterial& m1 = c1 ? c1->material() : kDefaultSurface;
  btVector3 relative = VelocityAt(w0->getCollisionObject(), cp.getPositionWorldOnA()) -
                       VelocityAt(w1->getCollisionObject(), cp.getPositionWorldOnB());
  btVector3 tangential = relative - cp.m_normalWorldOnB * relative.dot(cp.m_normalWorldOnB);
  bool sliding = tangential.length() > kStickSpeed;
  cp.m_combinedFriction = sliding ? CombineSurfaceValues(m0.dynamicFriction, m0.frictionCombine,
                                                         m1.dynamicFriction, m1.frictionCombine)
                                  : CombineSurfaceValues(m0.staticFriction, m0.frictionCombine,
                                                         m1.staticFriction, m1.frictionCombine);
  cp.m_combinedRestitution =
      CombineSurfaceValues(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Helpers shared by the module

int bt::MaskOf(int group) {
  switch (group) {
    case kStaticGroup:
      return kDynamicGroup | kBodyTriggerGroup;
    case kDynamicGroup:
      return kStaticGroup | kDynamicGroup | kKinematicGroup | kTriggerGroup | kBodyTriggerGroup;
    case kKinematicGroup:
      return kDynamicGroup | kTriggerGroup | kBodyTriggerGroup;
    case kTriggerGroup:
      return kDynamicGroup | kKinematicGroup | kBodyTriggerGroup;
    case kBodyTriggerGroup:
      return kStaticGroup | kDynamicGroup | kKinematicGroup | kTriggerGroup | kBodyTriggerGroup;
  }
  return 0;
}

PhysicsBody* OwnerBodyOf(const btCollisionObject* object) {
  switch (object->getUserIndex()) {
    case bt::kBodyObject:
      return static_cast<PhysicsBody*>(object->getUserPointer());
    case bt::kColliderObject:
      return static_cast<PhysicsCollider*>(object->getUserPointer())->body();
  }
  return nullptr;
}

PhysicsCollider* ColliderOf(const btCollisionObject* object, int index) {
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->isCompound()) {
    auto* compound = static_cast<const btCompoundShape*>(shape);
    if (index < 0 || index >= compound->getNumChildShapes()) return nullptr;
    return static_cast<PhysicsCollider*>(compound->getChildShape(index)->getUserPointer());
  }
  return static_cast<PhysicsCollider*>(shape->getUserPointer());
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
      !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
    return false;
  auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const PhysicsBody* b0 = OwnerBodyOf(o0);
  const PhysicsBody* b1 = OwnerBodyOf(o1);
  if (b0 && b0 == b1) return false;
  // A joint that keeps two bodies apart keeps apart everything that moves with them, triggers
  // included: a bicycle's trigger box never meets its own wheels.
  if (b0 && b1) return b0->body_->checkCollideWith(b1->body_.get());
  return o0->checkCollideWith(o1);
}

DriveAwareSolver::DriveAwareSolver() {
  m_cachedSolverMode = kSolverMode;
  setConstraintRowSolverGeneric(&SolveRow);
}

void SteppingWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getUserIndex() == bt::kBodyObject)
      static_cast<PhysicsBody*>(body->getUserPointer())->ClampAngularVelocity();
  }
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

// ---------------------------------------------------------------------------------------------
// Creation and removal

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
  gContactAddedCallback = CombineContactMaterials;
  impl_->world.getSolverInfo().m_solverMode = DriveAwareSolver::kSolverMode;
  impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->filter);
  impl_->dispatcher.setNearCallback(&bt::DispatchPair);
  impl_->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                &impl_->boxPairs);
  impl_->world.setGravity(btVector3(0, -9.81f, 0));
  // Only moving things need their bounds refreshed; moved static geometry refreshes its own.
  impl_->world.setForceUpdateAllAabbs(false);
  // A moving object's broadphase box reaches half its own size ahead in the way it moves, so a
  // rider at speed refiles it in the broadphase every other step rather than every step (each
  // refiling also looks for new pairs through both trees). Pairs only start earlier: contacts
  // are still found from the shapes themselves.
  impl_->broadphase.setVelocityPrediction(1);
}

PhysicsWorld::~PhysicsWorld() {
  // Vehicles and joints first (they hold bodies), then colliders (they sit in bodies), then bodies.
  for (auto& v : vehicles_) v->RemoveFromWorld();
  vehicles_.clear();
  for (auto& j : joints_) j->Unbuild();
  joints_.clear();
  for (auto& c : colliders_) c->Unbuild();
  colliders_.clear();
  for (auto& b : bodies_) b->RemoveFromWorld();
  bodies_.clear();
}

PhysicsBody* PhysicsWorld::CreateBody(const BodySettings& settings, const Vector3& position,
                                      const Quaternion& rotation, void* user) {
  bodies_.push_back(
      std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, settings, position, rotation, user)));
  return bodies_.back().get();
}

RaycastVehicle* PhysicsWorld::CreateVehicle(PhysicsBody& body) {
  vehicles_.push_back(std::unique_ptr<RaycastVehicle>(new RaycastVehicle(*this, body)));
  vehicles_.back()->AddToWorld();
  return vehicles_.back().get();
}

void PhysicsWorld::DestroyVehicle(RaycastVehicle* vehicle) {
  std::erase_if(vehicles_, [&](const std::unique_ptr<RaycastVehicle>& v) {
    if (v.get() != vehicle) return false;
    v->RemoveFromWorld();
    return true;
  });
}

void PhysicsWorld::DestroyBody(PhysicsBody* body) {
  if (!body) return;
  auto it =
      std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b.get() == body; });
  if (it == bodies_.end()) return;
  std::erase_if(vehicles_, [&](const std::unique_ptr<RaycastVehicle>& v) {
    if (&v->body() != body) return false;
    v->RemoveFromWorld();
    return true;
  });
  while (!body->joints_.empty()) body->joints_.back()->Detach();
  // Its colliders stay behind as static geometry where they are now.
  std::vector<PhysicsCollider*> attached = body->children_;
  attached.insert(attached.end(), body->followers_.begin(), body->followers_.end());
  for (PhysicsCollider* c : attached) {
    Vector3 p = body->position() + body->rotation() * c->position_;
    Quaternion q = body->rotation() * c->rotation_;
    c->Unbuild();
    c->body_ = nullptr;
    c->position_ = p;
    c->rotation_ = q;
    c->Build();
    ForgetPairsOf(c->id());
  }
  body->RemoveFromWorld();
  bodies_.erase(it);
}

PhysicsCollider* PhysicsWorld::CreateCollider(const ColliderSettings& settings, PhysicsBody* body,
                                              const Vector3& position, const Quaternion& rotation,
                                              void* user) {
  if (!ValidateShape(settings.shape).empty()) return nullptr;
  uint64_t id = nextColliderId_++;
  colliders_.push_back(std::unique_ptr<PhysicsCollider>(
      new PhysicsCollider(*this, id, settings, body, position, rotation, user)));
  PhysicsCollider* c = colliders_.back().get();
  colliderById_[id] = c;
  c->Build();
  return c;
}

void PhysicsWorld::DestroyCollider(PhysicsCollider* collider) {
  if (!collider) return;
  auto it = std::find_if(colliders_.begin(), colliders_.end(),
                         [&](const auto& c) { return c.get() == collider; });
  if (it == colliders_.end()) return;
  collider->Unbuild();
  ForgetPairsOf(collider->id());
  colliderById_.erase(collider->id());
  colliders_.erase(it);
}

PhysicsJoint* PhysicsWorld::CreateJoint(PhysicsBody& body, PhysicsBody* connected,
                                        const JointSettings& settings, void* user) {
  if (connected == &body) return nullptr;
  joints_.push_back(
      std::unique_ptr<PhysicsJoint>(new PhysicsJoint(*this, body, connected, settings, user)));
  return joints_.back().get();
}

void PhysicsWorld::DestroyJoint(PhysicsJoint* joint) {
  if (!joint) return;
  auto it =
      std::find_if(joints_.begin(), joints_.end(), [&](const auto& j) { return j.get() == joint; });
  if (it == joints_.end()) return;
  joint->Unbuild();
  joints_.erase(it);
}

PhysicsCollider* PhysicsWorld::FindCollider(uint64_t id) const {
  auto it = colliderById_.find(id);
  return it == colliderById_.end() ? nullptr : it->second;
}

// ---------------------------------------------------------------------------------------------
// Stepping

Vector3 PhysicsWorld::gravity() const {
  return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& g) {
  impl_->world.setGravity(ToBt(g));  // bodies that ignore gravity keep their own
  for (auto& b : bodies_) b->WakeUp();
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0)) return;
  int iterations = 1;
  for (auto& b : bodies_) iterations = std::max(iterations, b->solverIterations());
  if (bodies_.empty()) iterations = solverIterations_;
  solverIterations_ = iterations;
  impl_->world.getSolverInfo().m_numIterations = iterations;

  for (auto& b : bodies_) b->ApplyDrag(dt);
  // Variable-step call with the fixed step: exactly one Bullet step, no interpolation.
  impl_->world.stepSimulation(dt, 0, dt);
  for (auto& b : bodies_) b->PlaceFollowers();
  TrackContacts();
  CountStep();
}

void PhysicsWorld::CountStep() {
  PhysicsWorldTotals& t = totals_;
  ++t.steps;
  t.bodies += bodies_.size();
  for (auto& b : bodies_) t.awakeBodies += b->body_->isActive() ? 1 : 0;
  t.collisionObjects += static_cast<uint64_t>(impl_->world.getNumCollisionObjects());
  t.overlappingPairs +=
      static_cast<uint64_t>(impl_->world.getPairCache()->getNumOverlappingPairs());
  const btCollisionDispatcher& dispatcher = impl_->dispatcher;
  t.manifolds += static_cast<uint64_t>(dispatcher.getNumManifolds());
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    t.contactPoints +=
        static_cast<uint64_t>(dispatcher.getManifoldByIndexInternal(i)->getNumContacts());
}

// ---------------------------------------------------------------------------------------------
// Contact events

void PhysicsWorld::ForgetPairsOf(uint64_t colliderId) {
  std::erase_if(touching_, [&](const TouchingPair& t) {
    return t.key.first == colliderId || t.key.second == colliderId;
  });
}

void PhysicsWorld::TrackContacts() {
  // Every touching contact point of this step, tagged with its pair; sorted by pair below, with
  // the points of one pair kept in the order Bullet lists them.
  std::vector<ContactSample>& samples = contactSamples_;
  samples.clear();
  btCollisionDispatcher& dispatcher = impl_->dispatcher;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      PhysicsCollider* c0 = ColliderOf(o0, pt.m_index0);
      PhysicsCollider* c1 = ColliderOf(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->isTrigger() || c1->isTrigger();
      if (pt.getDistance() > (trigger ? 0.0f : kContactOffset)) continue;
      bool swapped = c0->id() > c1->id();
      ContactSample sample;
      sample.key =
          swapped ? std::make_pair(c1->id(), c0->id()) : std::make_pair(c0->id(), c1->id());
      sample.trigger = trigger;
      sample.order = samples.size();
      PhysicsBody* b0 = c0->body();
      PhysicsBody* b1 = c1->body();
      Vector3 v0 = b0 ? b0->velocityBeforeStep() : Vector3(0);
      Vector3 v1 = b1 ? b1->velocityBeforeStep() : Vector3(0);
      sample.velocityA = swapped ? v1 : v0;
      sample.velocityB = swapped ? v0 : v1;
      // Bullet's normal points from object 1 towards object 0.
      Vector3 normal = FromBt(pt.m_normalWorldOnB);
      sample.point = {FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                      swapped ? -normal : normal, pt.getDistance()};
      samples.push_back(sample);
    }
  }
  std::sort(samples.begin(), samples.end(), [](const ContactSample& x, const ContactSample& y) {
    return x.key != y.key ? x.key < y.key : x.order < y.order;
  });

  // The pairs touching now, each with the range of its samples; the first sample of a pair
  // decides whether it is a trigger pair and gives the bodies' velocities.
  std::vector<TouchingPair>& now = touchingNow_;
  now.clear();
  std::vector<size_t>& firstSample = firstSampleOfPair_;
  firstSample.clear();
  for (size_t i = 0; i < samples.size(); ++i) {
    if (!now.empty() && now.back().key == samples[i].key) continue;
    now.push_back({samples[i].key, samples[i].trigger});
    firstSample.push_back(i);
  }
  firstSample.push_back(samples.size());

  auto byKey = [](const TouchingPair& t, const std::pair<uint64_t, uint64_t>& key) {
    return t.key < key;
  };
  auto contains = [&](const std::vector<TouchingPair>& pairs,
                      const std::pair<uint64_t, uint64_t>& key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, byKey);
    return it != pairs.end() && it->key == key;
  };
  // Exits and enters, grouped by kind in the order trigger exits, trigger enters, collision
  // exits, collision enters; pair order within each group.
  events_.clear();
  auto addExits = [&](bool trigger) {
    for (const TouchingPair& t : touching_)
      if (t.trigger == trigger && !contains(now, t.key))
        events_.push_back(
            {trigger ? ContactEventType::TriggerExit : ContactEventType::CollisionExit,
             t.key.first,
             t.key.second,
             {},
             {0, 0, 0},
             {0, 0, 0}});
  };
  auto addEnters = [&](bool trigger) {
    for (size_t p = 0; p < now.size(); ++p) {
      if (now[p].trigger != trigger || contains(touching_, now[p].key)) continue;
      const ContactSample& first = samples[firstSample[p]];
      ContactEvent e{trigger ? ContactEventType::TriggerEnter : ContactEventType::CollisionEnter,
                     now[p].key.first,
                     now[p].key.second,
                     {},
                     first.velocityA,
                     first.velocityB};
      for (size_t i = firstSample[p]; i < firstSample[p + 1]; ++i)
        e.points.push_back(samples[i].point);
      events_.push_back(std::move(e));
    }
  };
  addExits(true);
  addEnters(true);
  addExits(false);
  addEnters(false);
  touching_.swap(now);
}

}  // namespace spokes
