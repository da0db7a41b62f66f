// Cost of riding: one bicycle's fixed step (controller and physics) next to bare Bullet stepping
// the same three bodies and two joints with the same drive, and eight scripted bicycles on the
// bumpy field (game seconds simulated per wall-clock second).
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>

#include "riding/RideSimulation.h"

namespace {

using namespace spokes;

constexpr double kFixedStep = 0.02;

std::unique_ptr<RideSimulation> Ride(const std::string& track, const std::string& script, int riders,
                                     benchmark::State& state) {
  auto ride = std::make_unique<RideSimulation>();
  std::string error;
  auto parsed = RideScript::Parse(script, error);
  if (!parsed || !ride->LoadTrack(track, error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  for (int i = 0; i < riders; ++i) {
    // Side by side, 12 m apart, each circling on its own patch.
    const Vector3 offset(static_cast<float>((i % 4) * 12 - 18), 0, static_cast<float>((i / 4) * 40 - 20));
    if (!ride->AddRider(i % 4, *parsed, error, offset)) {
      state.SkipWithError(error.c_str());
      return nullptr;
    }
  }
  return ride;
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
  btRigidBody ground(btRigidBody::btRigidBodyConstructionInfo(
      0, nullptr, &groundShape));
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  ground.setFriction(0.6f);
  world.addRigidBody(&ground);

  auto makeBody = [](btCollisionShape& shape, float mass, const btVector3& at) {
    btVector3 inertia;
    shape.calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, &shape, inertia));
    body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    body->setActivationState(DISABLE_DEACTIVATION);
    body->setFriction(0.95f);
    return body;
  };
  btBoxShape frameShape(btVector3(0.07f, 0.15f, 0.25f));
  btSphereShape wheelShape(0.34f);
  auto frame = makeBody(frameShape, 16, btVector3(0, 0.8f, 0));
  auto front = makeBody(wheelShape, 2, btVector3(0, 0.34f, 0.525f));
  auto rear = makeBody(wheelShape, 2, btVector3(0, 0.34f, -0.525f));
  for (btRigidBody* b : {frame.get(), front.get(), rear.get()}) world.addRigidBody(b);

  auto makeJoint = [&](btRigidBody& wheel, const btVector3& at) {
    btTransform inFrame(btQuaternion::getIdentity(), at - btVector3(0, 0.8f, 0));
    btTransform inWheel(btQuaternion::getIdentity(), btVector3(0, 0, 0));
    auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*frame, wheel, inFrame, inWheel);
    joint->setLinearLowerLimit(btVector3(0, 0, 0));
    joint->setLinearUpperLimit(btVector3(0, 0, 0));
    joint->setAngularLowerLimit(btVector3(1, 0, 0));  // lower > upper: free about x
    joint->setAngularUpperLimit(btVector3(-1, 0, 0));
    world.addConstraint(joint.get(), true);
    return joint;
  };
  auto frontJoint = makeJoint(*front, btVector3(0, 0.34f, 0.525f));
  auto rearJoint = makeJoint(*rear, btVector3(0, 0.34f, -0.525f));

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
