#include "engine/physics/RaycastVehicle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace spokes {
namespace {

constexpr float kDt = 0.02f;

// A 100 kg box on four wheels over a floor whose top is at height 0.
struct Cart {
  explicit Cart(PhysicsWorld& w, Vector3 at = {0, 1.0f, 0}) : world(w) {
    world.CreateCollider({ShapeDesc::Box({60, 1, 60})}, nullptr, {0, -0.5f, 0}, kIdentity);
    BodySettings settings;
    settings.mass = 100;
    body = world.CreateBody(settings, at, kIdentity);
    world.CreateCollider({ShapeDesc::Box({1, 0.3f, 2})}, body, {0, 0.3f, 0}, kIdentity);
    vehicle = world.CreateVehicle(*body);
    for (float x : {-0.6f, 0.6f})
      for (float z : {-0.8f, 0.8f}) {
        VehicleWheelSettings s;
        s.connection = {x, 0, z};
        s.radius = 0.3f;
        s.restLength = 0.4f;
        s.maxTravel = 0.3f;
        s.stiffness = 20;
        s.front = z > 0;
        s.rollInfluence = 0.1f;
        vehicle->AddWheel(s);
      }
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kDt);
  }
  PhysicsWorld& world;
  PhysicsBody* body = nullptr;
  RaycastVehicle* vehicle = nullptr;
};

TEST(RaycastVehicle, SettlesOnItsSpringsWhereTheWeightIsCarried) {
  PhysicsWorld world;
  Cart cart(world);
  cart.Steps(200);
  // Four springs of 20 per kilogram each carry a quarter of g: compressed g / 80 from rest.
  const float expected = 0.3f + 0.4f - 9.81f / 80.0f;
  EXPECT_NEAR(cart.body->position().y, expected, 0.02f);
  // At rest: the springs' impulse comes after each step's move, so the body reads one step of
  // gravity upward while it stays put.
  const Vector3 at = cart.body->position();
  cart.Steps(20);
  EXPECT_LT(glm::length(cart.body->position() - at), 1e-3f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(cart.vehicle->wheel(i).inContact) << i;
    EXPECT_NEAR(cart.vehicle->wheel(i).load, 100 * 9.81f / 4, 15) << i;
  }
}

TEST(RaycastVehicle, DrivesForwardAndSteersToTheRightForPositiveAngles) {
  PhysicsWorld world;
  Cart cart(world);
  cart.Steps(50);
  for (int i = 0; i < 4; ++i) cart.vehicle->SetEngineForce(i, 100);
  cart.Steps(100);
  EXPECT_GT(cart.vehicle->forwardSpeed(), 3);
  EXPECT_GT(cart.body->position().z, 2);
  EXPECT_GT(cart.vehicle->wheel(0).rotation, 90);  // the wheels roll forward
  cart.vehicle->SetSteering(1, 20);
  cart.vehicle->SetSteering(3, 20);
  const float x = cart.body->position().x;
  cart.Steps(100);
  EXPECT_GT(cart.body->position().x, x + 1);
}

TEST(RaycastVehicle, BrakesStopItAndEngineForceBackwardReverses) {
  PhysicsWorld world;
  Cart cart(world);
  cart.Steps(50);
  cart.body->SetVelocity({0, 0, 8});
  const float from = cart.body->position().z;
  for (int i = 0; i < 4; ++i) cart.vehicle->SetBrake(i, 150);  // 6 m/s² in all
  cart.Steps(150);
  EXPECT_NEAR(cart.vehicle->forwardSpeed(), 0, 0.1f);
  EXPECT_NEAR(cart.body->position().z - from, 8.0f * 8.0f / (2 * 6), 1.0f);
  for (int i = 0; i < 4; ++i) {
    cart.vehicle->SetBrake(i, 0);
    cart.vehicle->SetEngineForce(i, -50);
  }
  cart.Steps(100);
  EXPECT_LT(cart.vehicle->forwardSpeed(), -1);
}

TEST(RaycastVehicle, WheelRaysLookPastTriggerVolumes) {
  PhysicsWorld world;
  Cart cart(world);
  ColliderSettings trigger{ShapeDesc::Box({10, 3, 10})};
  trigger.isTrigger = true;
  world.CreateCollider(trigger, nullptr, {0, 0.5f, 0}, kIdentity);
  cart.Steps(200);
  EXPECT_NEAR(cart.body->position().y, 0.3f + 0.4f - 9.81f / 80.0f, 0.02f);
  ASSERT_NE(cart.vehicle->wheel(0).ground, nullptr);
  EXPECT_FALSE(cart.vehicle->wheel(0).ground->isTrigger());
}

// Each step's wheels look at what is under them that step: a plank laid under one wheel, and a
// crate that was elsewhere and has just been put under another, are met at once, each by its
// own wheel only.
TEST(RaycastVehicle, EachWheelMeetsWhatIsUnderItThisStep) {
  PhysicsWorld world;
  Cart cart(world);
  BodySettings crateSettings;
  crateSettings.mass = 5;
  PhysicsBody* crate = world.CreateBody(crateSettings, {20, 0.05f, 20}, kIdentity);
  PhysicsCollider* crateBox =
      world.CreateCollider({ShapeDesc::Box({0.4f, 0.1f, 0.4f})}, crate, {0, 0, 0}, kIdentity);
  cart.Steps(200);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(cart.vehicle->wheel(i).inContact) << i;
  const PhysicsCollider* floor = cart.vehicle->wheel(0).ground;

  // Wheels 0..3: (-x, -z), (-x, +z), (+x, -z), (+x, +z).
  const Vector3 under1 = cart.vehicle->wheel(1).center * Vector3(1, 0, 1);
  const Vector3 under2 = cart.vehicle->wheel(2).center * Vector3(1, 0, 1);
  PhysicsCollider* plank = world.CreateCollider({ShapeDesc::Box({0.3f, 0.1f, 0.3f})}, nullptr,
                                                under1 + Vector3(0, 0.05f, 0), kIdentity);
  crate->Teleport(under2 + Vector3(0, 0.05f, 0), kIdentity);
  cart.Steps(1);
  EXPECT_EQ(cart.vehicle->wheel(0).ground, floor);
  EXPECT_EQ(cart.vehicle->wheel(1).ground, plank);
  EXPECT_EQ(cart.vehicle->wheel(2).ground, crateBox);
  EXPECT_EQ(cart.vehicle->wheel(3).ground, floor);
  EXPECT_NEAR(cart.vehicle->wheel(1).contactPoint.y, 0.1f, 0.02f);
}

TEST(RaycastVehicle, AKinematicBodyIsLeftAloneAndAGoneBodyTakesItsVehicle) {
  PhysicsWorld world;
  Cart cart(world);
  cart.Steps(50);
  cart.body->SetKinematic(true);
  for (int i = 0; i < 4; ++i) cart.vehicle->SetEngineForce(i, 500);
  const Vector3 at = cart.body->position();
  cart.Steps(20);
  EXPECT_EQ(cart.body->position(), at);
  EXPECT_TRUE(std::isfinite(cart.vehicle->wheel(0).center.y));
  world.DestroyBody(cart.body);
  cart.Steps(5);  // no vehicle left to update
}

}  // namespace
}  // namespace spokes
