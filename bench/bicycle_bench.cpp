// Cost of riding: one bicycle's fixed step (controller and physics) next to bare Bullet stepping
// the same three bodies and two joints with the same drive, and eight scripted bicycles on the
// bumpy field (game seconds simulated per wall-clock second).
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "riding/RideSimulation.h"

namespace {

using namespace spokes;

constexpr double kFixedStep = 0.02;

std::unique_ptr<RideSimulation> Ride(const std::string& track, const std::string& script,
                                     int riders, benchmark::State& state) {
  auto ride = std::make_unique<RideSimulation>();
  std::string error;
  auto parsed = RideScript::Parse(script, error);
  if (!parsed || !ride->LoadTrack(track, error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  for (int i = 0; i < riders; ++i) {
    // Side by side, 12 m apart, each circling on its own patch.
    const Vector3 offset(static_cast<float>((i % 4) * 12 - 18), 0,
                         static_cast<float>((i / 4) * 40 - 20));
    if (!ride->AddRider(i % 4, *parsed, error, offset)) {
      state.SkipWithError(error.c_str());
      return nullptr;
    }
  }
  return ride;
}

// A body of a bare rig: never asleep, with the tyres' grip.
std::unique_ptr<btRigidBody> MakeRigBody(btCollisionShape& shape, float mass, const btVector3& at) {
  btVector3 inertia;
  shape.calculateLocalInertia(mass, inertia);
  auto body = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
  body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
  body->setActivationState(DISABLE_DEACTIVATION);
  body->setFriction(0.95f);
  return body;
}

// A wheel's 6-DoF joint: locked but for the spin about x, anchored at `inFrame` in the frame.
std::unique_ptr<btGeneric6DofSpring2Constraint> MakeWheelJoint(btDiscreteDynamicsWorld& world,
                                                               btRigidBody& frame,
                                                               btRigidBody& wheel,
                                                               const btVector3& inFrame) {
  auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(
      frame, wheel, btTransform(btQuaternion::getIdentity(), inFrame), btTransform::getIdentity());
  joint->setLinearLowerLimit(btVector3(0, 0, 0));
  joint->setLinearUpperLimit(btVector3(0, 0, 0));
  joint->setAngularLowerLimit(btVector3(1, 0, 0));  // lower > upper: free about x
  joint->setAngularUpperLimit(btVector3(-1, 0, 0));
  world.addConstraint(joint.get(), true);
  return joint;
}

// A frame of one fixed step: the bicycle's FixedUpdate, the physics step and its frame update.
void BM_BicycleFixedStep(benchmark::State& state) {
  auto ride = Ride("TrackFlat", "0:forward+right", 1, state);
  if (!ride) return;
  for (int i = 0; i < 300; ++i) ride->engine().Frame(kFixedStep);  // up to speed, turning
  for (auto _ : state) ride->engine().Frame(kFixedStep);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BicycleFixedStep);

// The same three bodies (frame box, two sphere wheels) and two 6-DoF joints in Bullet alone, with
// the rear-wheel torque and the frame's drive force applied every step.
void BM_BareBulletBicycle(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_numIterations = 20;  // as the bicycle templates ask for

  btBoxShape groundShape(btVector3(500, 0.5f, 500));
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  ground.setFriction(0.6f);
  world.addRigidBody(&ground);

  btBoxShape frameShape(btVector3(0.07f, 0.15f, 0.25f));
  btSphereShape wheelShape(0.34f);
  auto frame = MakeRigBody(frameShape, 16, btVector3(0, 0.8f, 0));
  auto front = MakeRigBody(wheelShape, 2, btVector3(0, 0.34f, 0.525f));
  auto rear = MakeRigBody(wheelShape, 2, btVector3(0, 0.34f, -0.525f));
  for (btRigidBody* b : {frame.get(), front.get(), rear.get()}) world.addRigidBody(b);

  auto frontJoint = MakeWheelJoint(world, *frame, *front, btVector3(0, -0.46f, 0.525f));
  auto rearJoint = MakeWheelJoint(world, *frame, *rear, btVector3(0, -0.46f, -0.525f));

  auto step = [&] {
    const btMatrix3x3& basis = frame->getWorldTransform().getBasis();
    const btVector3 forward = basis.getColumn(2), right = basis.getColumn(0);
    if (frame->getLinearVelocity().length() < 12) {
      rear->applyTorque(right * 5);
      frame->applyCentralForce(forward * 110);
    }
    world.stepSimulation(static_cast<btScalar>(kFixedStep), 0);
  };
  for (int i = 0; i < 300; ++i) step();
  for (auto _ : state) step();
  state.SetItemsProcessed(state.iterations());

  world.removeConstraint(frontJoint.get());
  world.removeConstraint(rearJoint.get());
  for (btRigidBody* b : {frame.get(), front.get(), rear.get(), &ground}) world.removeRigidBody(b);
}
BENCHMARK(BM_BareBulletBicycle);

// What Bullet alone costs for the eight-bicycle ride: the bumpy field and its surrounding box as
// the track builds them, and eight rigs of three bodies and two joints (the lightest template; two
// of the four templates add a swing arm and a fork slider) at 20 solver iterations, each pedalled
// back and forth, with (probes:1) or without (probes:0) the bicycle's three downward probes cast
// through Bullet's own ray test every step. One iteration is one fixed step, 0.02 game seconds:
// this is the ceiling for game_s_per_s of BM_EightBicyclesOnBumpyField.
void BM_BareBulletEightRigsOnBumpyField(benchmark::State& state) {
  RideSimulation track;  // only to read the track's ground as the scene file gives it
  std::string error;
  if (!track.LoadTrack("TrackBumpy", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* field = FindObjectOfType<TerrainCollider>();
  GameObject* around = GameObject::Find("Around");
  GameObject* start = GameObject::Find("Start");
  BoxCollider* aroundBox = around ? around->GetComponent<BoxCollider>() : nullptr;
  if (!field || !aroundBox || !start) {
    state.SkipWithError("TrackBumpy lacks its field, its surrounding box or its start");
    return;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_numIterations = 20;

  std::vector<float> heights(field->heights.size());
  for (size_t i = 0; i < heights.size(); ++i) heights[i] = field->heights[i] * field->size.y;
  const auto [lo, hi] = std::minmax_element(heights.begin(), heights.end());
  const int n = field->resolution;
  btHeightfieldTerrainShape fieldShape(n, n, heights.data(), *lo, *hi, 1, false);
  fieldShape.setLocalScaling(btVector3(field->size.x / (n - 1), 1, field->size.z / (n - 1)));
  fieldShape.buildAccelerator();
  const Vector3 corner = field->transform()->position();
  btCollisionObject fieldObject;
  fieldObject.setCollisionShape(&fieldShape);
  fieldObject.setWorldTransform(
      btTransform(btQuaternion::getIdentity(),
                  btVector3(corner.x + field->size.x / 2, corner.y + (*lo + *hi) / 2,
                            corner.z + field->size.z / 2)));
  world.addCollisionObject(&fieldObject);
  const Vector3 half = aroundBox->size * 0.5f, at = around->transform()->position();
  btBoxShape aroundShape(btVector3(half.x, half.y, half.z));
  btCollisionObject aroundObject;
  aroundObject.setCollisionShape(&aroundShape);
  aroundObject.setWorldTransform(
      btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
  world.addCollisionObject(&aroundObject);

  btBoxShape frameShape(btVector3(0.07f, 0.15f, 0.25f));
  btSphereShape wheelShape(0.34f);
  struct Rig {
    std::unique_ptr<btRigidBody> frame, front, rear;
    std::unique_ptr<btGeneric6DofSpring2Constraint> frontJoint, rearJoint;
  };
  std::vector<Rig> rigs(8);
  // Where BM_EightBicyclesOnBumpyField puts its riders; the rigs go back there now and then, so
  // none wanders off the field or lies on its side for long.
  auto place = [&](Rig& r, int i) {
    const Vector3 p = start->transform()->TransformPoint(
        Vector3(static_cast<float>((i % 4) * 12 - 18), 0, static_cast<float>((i / 4) * 40 - 20)));
    const btVector3 base(p.x, p.y, p.z);
    const std::pair<btRigidBody*, btVector3> parts[] = {
        {r.frame.get(), btVector3(0, 0.8f, 0)},
        {r.front.get(), btVector3(0, 0.34f, 0.525f)},
        {r.rear.get(), btVector3(0, 0.34f, -0.525f)}};
    for (const auto& [body, offset] : parts) {
      body->setCenterOfMassTransform(btTransform(btQuaternion::getIdentity(), base + offset));
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
    }
  };
  for (int i = 0; i < 8; ++i) {
    Rig& r = rigs[i];
    r.frame = MakeRigBody(frameShape, 16, btVector3(0, 0, 0));
    r.frame->setAngularFactor(btVector3(1, 1, 0));  // stands up like a balanced bicycle
    r.front = MakeRigBody(wheelShape, 2, btVector3(0, 0, 0));
    r.rear = MakeRigBody(wheelShape, 2, btVector3(0, 0, 0));
    place(r, i);
    for (btRigidBody* b : {r.frame.get(), r.front.get(), r.rear.get()}) world.addRigidBody(b);
    r.frontJoint = MakeWheelJoint(world, *r.frame, *r.front, btVector3(0, -0.46f, 0.525f));
    r.rearJoint = MakeWheelJoint(world, *r.frame, *r.rear, btVector3(0, -0.46f, -0.525f));
  }

  struct SkipOwn : btCollisionWorld::ClosestRayResultCallback {
    SkipOwn(const Rig& r, const btVector3& from, const btVector3& to)
        : ClosestRayResultCallback(from, to), rig(r) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return o != rig.frame.get() && o != rig.front.get() && o != rig.rear.get();
    }
    const Rig& rig;
  };
  const bool probes = state.range(0) != 0;
  int step = 0;
  auto fixedStep = [&] {
    if (step % 250 == 0)
      for (int i = 0; i < 8; ++i) place(rigs[i], i);
    const float pedal = std::sin(step * 0.02f);  // back and forth, so every rig stays on the field
    for (Rig& r : rigs) {
      const btMatrix3x3& basis = r.frame->getWorldTransform().getBasis();
      r.rear->applyTorque(basis.getColumn(0) * (5 * pedal));
      r.frame->applyCentralForce(basis.getColumn(2) * (110 * pedal));
      if (!probes) continue;
      for (const btRigidBody* from : {r.front.get(), r.rear.get(), r.frame.get()}) {
        const btVector3 origin =
            from->getCenterOfMassPosition() + btVector3(0, from == r.frame.get() ? 1.0f : 0, 0);
        const btVector3 to = origin - btVector3(0, 10, 0);
        SkipOwn ray(r, origin, to);
        world.rayTest(origin, to, ray);
      }
    }
    world.stepSimulation(static_cast<btScalar>(kFixedStep), 0);
    ++step;
  };
  for (int i = 0; i < 100; ++i) fixedStep();
  for (auto _ : state) fixedStep();
  state.counters["game_s_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFixedStep, benchmark::Counter::kIsRate);

  for (Rig& r : rigs) {
    world.removeConstraint(r.frontJoint.get());
    world.removeConstraint(r.rearJoint.get());
    for (btRigidBody* b : {r.frame.get(), r.front.get(), r.rear.get()}) world.removeRigidBody(b);
  }
  world.removeCollisionObject(&fieldObject);
  world.removeCollisionObject(&aroundObject);
}
BENCHMARK(BM_BareBulletEightRigsOnBumpyField)->ArgName("probes")->Arg(0)->Arg(1);

// Eight bicycles (the four templates twice) circling on the bumpy field; the rate counter is game
// seconds simulated per wall-clock second.
void BM_EightBicyclesOnBumpyField(benchmark::State& state) {
  auto ride = Ride("TrackBumpy", "0:forward+right", 8, state);
  if (!ride) return;
  for (int i = 0; i < 120; ++i) ride->Frame();
  for (auto _ : state) ride->Frame();
  state.counters["game_s_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * RideSimulation::kFrameDuration,
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EightBicyclesOnBumpyField);

}  // namespace
