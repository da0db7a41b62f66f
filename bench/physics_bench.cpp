// Physics step costs: a crowd of bodies on a big height field, and the bicycle's rig (frame box,
// two sphere wheels, two 6-DoF joints) stepped through the game's components against bare Bullet
// doing the same work (the same forces, the same steering, the same three probes).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace spokes {
namespace {

// The physics step length in seconds, shared by the three benchmarks so that their times per
// iteration can be compared: 50 steps make one simulated second.
constexpr float kDt = 0.02f;

// Fills the grid row by row, z outside and x inside, giving resolution * resolution samples. The
// two waves swing by 0.25 each around 0.5, so each height stays within 0 to 1.
std::shared_ptr<HeightFieldData> Hills(int resolution) {
  auto field = std::make_shared<HeightFieldData>();
  field->resolution = resolution;
  field->size = {256, 6, 256};
  for (int z = 0; z < resolution; ++z)
    for (int x = 0; x < resolution; ++x)
      field->heights.push_back(0.5f + 0.25f * std::sin(x * 0.11f) + 0.25f * std::cos(z * 0.07f));
  return field;
}

// Steps PhysicsWorld directly, with no engine or components, so an iteration costs the forces on
// 30 bodies plus one world step.
void BM_ThirtyAwakeBodiesOnHeightField(benchmark::State& state) {
  PhysicsWorld world;
  world.CreateCollider({ShapeDesc::Terrain(Hills(256))}, nullptr, {-128, 0, -128}, kIdentity);
  std::vector<PhysicsBody*> bodies;
  for (int i = 0; i < 30; ++i) {
    // Lays the bodies out in 5 rows of 6, spaced 6 apart: x runs from -15 to 15 and z from -12 to
    // 12. For example, i = 8 gives x = -3, z = -6. Spheres and boxes alternate.
    PhysicsBody* b = world.CreateBody({}, {(i % 6) * 6.0f - 15, 8, (i / 6) * 6.0f - 12}, kIdentity);
    world.CreateCollider({i % 2 ? ShapeDesc::Sphere(0.4f) : ShapeDesc::Box({0.8f, 0.5f, 1.2f})}, b,
                         {0, 0, 0}, kIdentity);
    bodies.push_back(b);
  }
  // Two simulated seconds before timing starts, so that the initial drop from y = 8 is left out of
  // the figure.
  for (int i = 0; i < 100; ++i) world.Step(kDt);
  int step = 0;
  for (auto _ : state) {
    // Keep them rolling about so none falls asleep.
    for (size_t i = 0; i < bodies.size(); ++i)
      bodies[i]->AddForce({std::sin(step * 0.05f + i) * 20, 0, std::cos(step * 0.03f + i) * 20});
    world.Step(kDt);
    ++step;
  }
}
BENCHMARK(BM_ThirtyAwakeBodiesOnHeightField);

// ---- the bicycle's rig through the components

struct ComponentRig {
  // Must stay declared above `physics`, whose initialiser calls AddSystem on it.
  Engine engine;
  PhysicsSystem* physics = engine.AddSystem(std::make_unique<PhysicsSystem>());
  Rigidbody* frame = nullptr;
  Rigidbody* front = nullptr;
  Rigidbody* rear = nullptr;
  ConfigurableJoint* frontJoint = nullptr;
  std::shared_ptr<PhysicMaterial> tyre = std::make_shared<PhysicMaterial>("Tyre");

  ComponentRig() {
    Scene& scene = engine.CreateScene("Rig");
    engine.SetActiveScene(scene);
    GameObject* ground = GameObject::Create("Ground", &scene);
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {2000, 1, 2000};
    GameObject* bike = GameObject::Create("Bike", &scene);
    // With the wheels 0.45 below this point, their centres are at 0.8 - 0.45 = 0.35, exactly the
    // wheel radius, so they start just touching the ground's top at y = 0.
    bike->transform()->SetPosition({0, 0.8f, 0});
    bike->AddComponent<BoxCollider>()->size = {0.2f, 0.3f, 1.0f};
    frame = bike->AddComponent<Rigidbody>();
    frame->SetMass(20);
    frame->SetMaxAngularVelocity(Mathf::kInfinity);
    for (float z : {0.6f, -0.6f}) {
      GameObject* w = GameObject::Create(z > 0 ? "Front" : "Rear", &scene);
      w->transform()->SetParent(bike->transform(), false);
      w->transform()->SetLocalPosition({0, -0.45f, z});
      auto* sphere = w->AddComponent<SphereCollider>();
      sphere->radius = 0.35f;
      sphere->material = tyre;
      Rigidbody* rb = w->AddComponent<Rigidbody>();
      rb->SetMass(2);
      rb->SetMaxAngularVelocity(Mathf::kInfinity);
      auto* j = w->AddComponent<ConfigurableJoint>();
      j->xMotion = j->yMotion = j->zMotion = ConfigurableJointMotion::Locked;
      // The angular X motion is left out of the locks because the wheel has to spin about its
      // axle. BareRig frees the same axis through its angular limits.
      j->angularYMotion = j->angularZMotion = ConfigurableJointMotion::Locked;
      j->SetConnectedBody(frame);
      (z > 0 ? front : rear) = rb;
      // Only the front joint is kept, since Step() sets its axis again after each steering change.
      if (z > 0) frontJoint = j;
    }
  }

  // What the bicycle asks of physics in one step, then the step itself.
  void Step(int i) {
    Transform* t = frame->transform();
    float steer = 10 * std::sin(i * 0.01f);
    // Overwrites the wheel's whole orientation with the frame's plus a yaw of at most 10 degrees,
    // so the angle the wheel has rolled through is not carried over.
    front->transform()->SetRotation(glm::angleAxis(glm::radians(steer), Vector3(0, 1, 0)) *
                                    t->rotation());
    frontJoint->SetAxis({1, 0, 0});
    float pedal = std::sin(i * 0.02f);  // back and forth, so the rig stays on its ground
    rear->AddTorque(t->right() * (40.0f * pedal));
    frame->AddForce(t->forward() * (50.0f * pedal));
    // These values never change, but they are set on every step so that the cost of the setters is
    // part of the measurement.
    frame->SetCenterOfMass({0, -0.2f, 0});
    tyre->staticFriction = 1.0f;
    tyre->dynamicFriction = 0.8f;
    RaycastHit hit;
    RaycastFilter own;
    own.ignoreBody = frame;
    Physics::Raycast(front->position(), {0, -1, 0}, hit, Mathf::kInfinity, own);
    Physics::Raycast(rear->position(), {0, -1, 0}, hit, Mathf::kInfinity, own);
    Physics::Raycast(t->position() + Vector3(0, 1, 0), {0, -1, 0}, hit, Mathf::kInfinity, own);
    // Calls the physics system directly instead of running an engine frame, which keeps the other
    // per-frame work out of the timing.
    physics->OnPhysicsStep(kDt);
  }
};

void BM_BicycleRigThroughComponents(benchmark::State& state) {
  ComponentRig rig;
  int i = 0;
  // One simulated second to settle. The counter carries on into the timed loop, so steering and
  // pedalling continue without a jump.
  for (int k = 0; k < 50; ++k) rig.Step(i++);
  for (auto _ : state) rig.Step(i++);
}
BENCHMARK(BM_BicycleRigThroughComponents);

// ---- the same rig on bare Bullet

struct BareRig {
  // The world keeps pointers to the objects declared before it, so they must come first and be
  // destroyed last. Bodies likewise use the shapes by pointer, and joints come after bodies so
  // that they are destroyed before them.
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // Bullet takes half extents: 1000, 0.5, 1000 is the same box as the component rig's 2000, 1,
  // 2000.
  btBoxShape groundShape{btVector3(1000, 0.5f, 1000)};
  btBoxShape frameShape{btVector3(0.1f, 0.15f, 0.5f)};
  btSphereShape wheelShape{0.35f};
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
  btRigidBody* frame = nullptr;
  btRigidBody* front = nullptr;
  btRigidBody* rear = nullptr;

  // A mass of 0 makes a static body, which keeps zero inertia. `bodies` owns the result; the
  // returned pointer stays valid when the vector grows, because only the unique_ptr moves.
  btRigidBody* Add(btCollisionShape& shape, float mass, const btVector3& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    info.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  BareRig() {
    world.setGravity(btVector3(0, -9.81f, 0));
    Add(groundShape, 0, btVector3(0, -0.5f, 0));
    frame = Add(frameShape, 20, btVector3(0, 0.8f, 0));
    // The front wheel comes first, so its joint is joints[0], which Step() relies on.
    for (float z : {0.6f, -0.6f}) {
      btRigidBody* w = Add(wheelShape, 2, btVector3(0, 0.35f, z));
      btTransform inFrame = btTransform::getIdentity();
      inFrame.setOrigin(btVector3(0, -0.45f, z));
      auto j = std::make_unique<btGeneric6DofSpring2Constraint>(*frame, *w, inFrame,
                                                                btTransform::getIdentity());
      j->setLinearLowerLimit(btVector3(0, 0, 0));
      j->setLinearUpperLimit(btVector3(0, 0, 0));
      // In this constraint equal limits lock an axis and a lower limit above the upper one frees
      // it. So 1 and -1 let the wheel spin about X, while Y and Z stay locked.
      j->setAngularLowerLimit(btVector3(1, 0, 0));
      j->setAngularUpperLimit(btVector3(-1, 0, 0));
      // `true` turns off collisions between the wheel and the frame it is joined to.
      world.addConstraint(j.get(), true);
      joints.push_back(std::move(j));
      (z > 0 ? front : rear) = w;
    }
  }

  // The bicycle's probes skip its own three bodies.
  struct SkipOwn : btCollisionWorld::ClosestRayResultCallback {
    SkipOwn(const BareRig& r, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), rig(r) {}
    // Replaces Bullet's group and mask test instead of adding to it, so only the three bodies of
    // the rig are skipped.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return o != rig.frame && o != rig.front && o != rig.rear;
    }
    const BareRig& rig;
  };
  // rayTest needs an end point, so the ray is 1000 long instead of infinite. The hit is dropped,
  // as only the cost of the cast counts.
  void Probe(const btVector3& from) {
    btVector3 to = from - btVector3(0, 1000, 0);
    SkipOwn ray(*this, from, to);
    world.rayTest(from, to, ray);
  }

  void Step(int i) {
    btMatrix3x3 basis = frame->getWorldTransform().getBasis();
    float steer = 10 * std::sin(i * 0.01f);
    btTransform wheel = front->getWorldTransform();
    btQuaternion q = frame->getWorldTransform().getRotation();
    wheel.setRotation(btQuaternion(btVector3(0, 1, 0), steer * SIMD_RADS_PER_DEG) * q);
    front->setCenterOfMassTransform(wheel);
    btTransform inFront = btTransform::getIdentity();
    inFront.setOrigin(btVector3(0, -0.45f, 0.6f));
    // Recomputes the wheel's side of the joint so that both joint frames coincide in the pose just
    // set. With the wheel yawed by 10 degrees, its joint frame is turned back by 10; otherwise the
    // locked Y axis would pull the wheel straight again.
    joints[0]->setFrames(inFront, wheel.inverse() * frame->getWorldTransform() * inFront *
                                      btTransform::getIdentity());
    float pedal = std::sin(i * 0.02f);
    // Columns 0 and 2 of the basis are the frame's right and forward axes in world space, matching
    // right() and forward() in ComponentRig.
    rear->applyTorque(basis.getColumn(0) * (40 * pedal));
    frame->applyCentralForce(basis.getColumn(2) * (50 * pedal));
    Probe(front->getCenterOfMassPosition());
    Probe(rear->getCenterOfMassPosition());
    Probe(frame->getCenterOfMassPosition() + btVector3(0, 1, 0));
    // With 0 substeps Bullet advances exactly once by the time given, without accumulating or
    // interpolating, so one call is one step.
    world.stepSimulation(kDt, 0, kDt);
  }

  // Runs before the members are destroyed, while the world and the bodies still exist. Joints go
  // first because they refer to the bodies.
  ~BareRig() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

void BM_BicycleRigOnBareBullet(benchmark::State& state) {
  BareRig rig;
  int i = 0;
  // The same 50 warm-up steps as the component benchmark, so both are timed from the same point of
  // the steering and pedalling cycle.
  for (int k = 0; k < 50; ++k) rig.Step(i++);
  for (auto _ : state) rig.Step(i++);
}
BENCHMARK(BM_BicycleRigOnBareBullet);

}  // namespace
}  // namespace spokes
