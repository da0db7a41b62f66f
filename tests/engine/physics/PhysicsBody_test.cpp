/*
 * Checks how a body in a bare PhysicsWorld turns drag, pushes, limits, gravity and changes of mass
 * centre into motion. The FreeBody tests share a 2 kg unit cube without gravity, angular drag or a
 * spin limit, so a change of velocity comes only from what the test applies; the later tests build
 * their own world. Velocities are set or pushes given first, then the world is stepped where the
 * effect belongs to a step, and the result is compared with a value worked out by hand.
 */
#include "engine/physics/PhysicsBody.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace spokes {
namespace {

constexpr float kDt = 0.02f;

// The collider sits at the body's own origin, so the mass centre does too, and its box shape gives
// the body the inertia that the torque tests count on.
struct FreeBody : ::testing::Test {
  PhysicsWorld world;
  PhysicsBody* body = nullptr;
  void SetUp() override {
    world.SetGravity({0, 0, 0});
    BodySettings s;
    s.mass = 2;
    s.angularDrag = 0;
    s.maxAngularVelocity = PhysicsWorld::kInfinity;
    body = world.CreateBody(s, {0, 10, 0}, kIdentity);
    world.CreateCollider({ShapeDesc::Box({1, 1, 1})}, body, {0, 0, 0}, kIdentity);
  }
};

// Each step divides the velocity by 1 + dt * drag. With drag 5 that is 1.1, and 25 steps leave
// 1.1^-25 = 0.092, so x goes from 3 to 0.277. Multiplying by 1 - dt * drag instead would leave
// 0.215, well outside the tolerance.
TEST_F(FreeBody, DragScalesVelocityByOneOverOnePlusDtTimesDragEachStep) {
  for (float drag : {0.0f, 0.1f, 1.0f, 5.0f, 50.0f}) {
    body->SetDrag(drag);
    body->SetAngularDrag(drag);
    body->SetVelocity({3, 0, -4});
    body->SetAngularVelocity({0, 2, 0});
    const int steps = 25;
    for (int i = 0; i < steps; ++i) world.Step(kDt);
    float factor = std::pow(1.0f / (1.0f + kDt * drag), static_cast<float>(steps));
    EXPECT_NEAR(body->velocity().x, 3 * factor, 1e-4f) << "drag " << drag;
    EXPECT_NEAR(body->velocity().z, -4 * factor, 1e-4f) << "drag " << drag;
    EXPECT_NEAR(body->angularVelocity().y, 2 * factor, 1e-4f) << "drag " << drag;
  }
}

// Force divides by the mass and multiplies by the step, 10 / 2 * 0.02 = 0.1 m/s; Acceleration
// leaves out the mass, 0.2; Impulse leaves out the step, 5; VelocityChange leaves out both, 10.
TEST_F(FreeBody, ForceModesChangeVelocityByTheirOwnRule) {
  struct Case {
    ForceMode mode;
    float expectedDeltaV;  // for a push of 10 on a body of mass 2 over one step
  };
  const Case cases[] = {
      {ForceMode::Force, 10 / 2.0f * kDt},
      {ForceMode::Acceleration, 10 * kDt},
      {ForceMode::Impulse, 10 / 2.0f},
      {ForceMode::VelocityChange, 10},
  };
  for (const Case& c : cases) {
    // Cleared for each case, or the speeds of the earlier modes would add up.
    body->SetVelocity({0, 0, 0});
    body->AddForce({10, 0, 0}, c.mode);
    world.Step(kDt);
    EXPECT_NEAR(body->velocity().x, c.expectedDeltaV, 1e-4f) << static_cast<int>(c.mode);
    world.Step(kDt);  // a continuous force lasts one step only
    EXPECT_NEAR(body->velocity().x, c.expectedDeltaV, 1e-4f) << static_cast<int>(c.mode);
  }
}

// Same four rules as for forces, with inertia in place of mass. With an inertia of 1/3, a torque
// of 1 gives 0.06, 0.02, 3 and 1 rad/s in the order of the table.
TEST_F(FreeBody, TorqueModesChangeAngularVelocityByTheirOwnRule) {
  // A unit cube of mass 2 has inertia 2/6 about each axis.
  const float inertia = 2.0f / 6.0f;
  // The expected values divide by this inertia, so the test stops here if the body has another
  // one.
  ASSERT_NEAR(body->inertiaTensor().y, inertia, 1e-5f);
  struct Case {
    ForceMode mode;
    float expected;
  };
  const Case cases[] = {
      {ForceMode::Force, 1 / inertia * kDt},
      {ForceMode::Acceleration, 1 * kDt},
      {ForceMode::Impulse, 1 / inertia},
      {ForceMode::VelocityChange, 1},
  };
  for (const Case& c : cases) {
    body->Teleport({0, 10, 0}, kIdentity);
    body->SetAngularVelocity({0, 0, 0});
    body->AddTorque({0, 1, 0}, c.mode);
    world.Step(kDt);
    EXPECT_NEAR(body->angularVelocity().y, c.expected, 1e-3f) << static_cast<int>(c.mode);
  }
}

// An impulse of 1 gives 1 / 2 = 0.5 m/s. Its lever arm is (1, 0, 0), and (1, 0, 0) x (0, 0, 1) =
// (0, -1, 0), which over an inertia of 1/3 is about -3 rad/s. Both are read without a step,
// because an impulse acts at once.
TEST_F(FreeBody, ForceAtAPointOffTheCentreAlsoTurnsTheBody) {
  body->AddForceAtPosition({0, 0, 1}, body->worldCenterOfMass() + Vector3(1, 0, 0),
                           ForceMode::Impulse);
  EXPECT_NEAR(body->velocity().z, 0.5f, 1e-5f);
  EXPECT_LT(body->angularVelocity().y, -0.1f);  // pushing +z at +x turns about -y
}

// The fixture's infinite limit lets 50 rad/s through. A lower limit set on a body that already
// spins must take hold by the next step, cutting the length of the spin to 7.
TEST_F(FreeBody, AngularVelocityIsClampedToItsLimitUnlessUnlimited) {
  body->SetAngularVelocity({0, 50, 0});
  world.Step(kDt);
  EXPECT_NEAR(body->angularVelocity().y, 50, 1e-3f);
  body->SetMaxAngularVelocity(7);
  world.Step(kDt);
  EXPECT_NEAR(glm::length(body->angularVelocity()), 7, 1e-4f);
}

TEST_F(FreeBody, TeleportMovesTheBodyAndKeepsItsVelocity) {
  body->SetVelocity({1, 2, 3});
  body->SetAngularVelocity({0.5f, 0, 0});
  Quaternion turned = glm::angleAxis(1.0f, Vector3(0, 1, 0));
  body->Teleport({5, 6, 7}, turned);
  EXPECT_NEAR(glm::distance(body->position(), Vector3(5, 6, 7)), 0, 1e-5f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::fabs(glm::dot(body->rotation(), turned)), 1, 1e-6f);
  EXPECT_EQ(body->velocity(), Vector3(1, 2, 3));
  EXPECT_EQ(body->angularVelocity(), Vector3(0.5f, 0, 0));
}

// A point moves at v + w x (p - centre). Once the centre moves under a spin of 3 rad/s, the body's
// linear velocity has to change by w x (shift of the centre), or the probe's velocity would jump.
TEST_F(FreeBody, CentreOfMassChangeKeepsThePoseAndTheMotionOfEveryPoint) {
  body->Teleport({1, 2, 3}, glm::angleAxis(0.7f, glm::normalize(Vector3(1, 1, 0))));
  body->SetVelocity({1, 0, 0});
  body->SetAngularVelocity({0, 3, 0});
  Vector3 probe(1.5f, 2.5f, 3.2f);
  Vector3 probeVelocity = body->GetPointVelocity(probe);
  Vector3 position = body->position();
  Quaternion rotation = body->rotation();

  body->SetCenterOfMass({0, -0.4f, 0.3f});
  EXPECT_EQ(body->centerOfMass(), Vector3(0, -0.4f, 0.3f));
  EXPECT_NEAR(glm::distance(body->position(), position), 0, 1e-5f);
  EXPECT_NEAR(std::fabs(glm::dot(body->rotation(), rotation)), 1, 1e-6f);
  EXPECT_NEAR(
      glm::distance(body->worldCenterOfMass(), position + rotation * Vector3(0, -0.4f, 0.3f)), 0,
      1e-5f);
  EXPECT_NEAR(glm::distance(body->GetPointVelocity(probe), probeVelocity), 0, 1e-4f);
}

TEST(PhysicsBody, CentreOfMassDefaultsToTheVolumeCentreOfItsSolidColliders) {
  PhysicsWorld world;
  PhysicsBody* body = world.CreateBody({}, {0, 0, 0}, kIdentity);
  world.CreateCollider({ShapeDesc::Box({1, 1, 1})}, body, {0, 0, 0}, kIdentity);
  world.CreateCollider({ShapeDesc::Box({1, 1, 3})}, body, {4, 0, 0}, kIdentity);
  ColliderSettings trigger{ShapeDesc::Box({10, 10, 10}), true};
  world.CreateCollider(trigger, body, {-50, 0, 0}, kIdentity);  // triggers weigh nothing
  // Volumes 1 at x = 0 and 3 at x = 4 give (0 + 12) / 4 = 3. The trigger's volume of 1000 at x =
  // -50 would drag the centre to about -49.8 if it counted.
  EXPECT_NEAR(body->centerOfMass().x, 3.0f, 1e-5f);
  body->SetCenterOfMass({0, 1, 0});
  world.CreateCollider({ShapeDesc::Sphere(1)}, body, {0, 0, 9}, kIdentity);
  EXPECT_EQ(body->centerOfMass(), Vector3(0, 1, 0));  // a set centre stays set
  body->ResetCenterOfMass();
  // The sphere counts again after the reset: volume 4.19 at z = 9 against 4 at z = 0 puts the
  // centre near z = 4.6.
  EXPECT_GT(body->centerOfMass().z, 1.0f);
}

TEST(PhysicsBody, FallsUnderGravityOnlyWhenAskedTo) {
  PhysicsWorld world;
  PhysicsBody* falling = world.CreateBody({}, {0, 0, 0}, kIdentity);
  BodySettings floating;
  floating.useGravity = false;
  PhysicsBody* floater = world.CreateBody(floating, {5, 0, 0}, kIdentity);
  for (int i = 0; i < 50; ++i) world.Step(kDt);
  // 50 steps of 0.02 s make one second of fall.
  EXPECT_NEAR(falling->velocity().y, -9.81f, 1e-3f);
  EXPECT_EQ(floater->velocity(), Vector3(0, 0, 0));
  world.SetGravity({0, -20, 0});
  floater->SetUseGravity(true);
  world.Step(kDt);
  EXPECT_NEAR(floater->velocity().y, -20 * kDt, 1e-4f);
}

TEST(PhysicsBody, KinematicBodyIgnoresForcesAndPushesWhatItMovesInto) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  BodySettings k;
  k.isKinematic = true;
  PhysicsBody* pusher = world.CreateBody(k, {0, 0, 0}, kIdentity);
  world.CreateCollider({ShapeDesc::Box({1, 1, 1})}, pusher, {0, 0, 0}, kIdentity);
  PhysicsBody* ball = world.CreateBody({}, {1.2f, 0, 0}, kIdentity);
  world.CreateCollider({ShapeDesc::Sphere(0.5f)}, ball, {0, 0, 0}, kIdentity);

  // If it were obeyed, this push would carry the body 2 m in one step.
  pusher->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  world.Step(kDt);
  EXPECT_EQ(pusher->position(), Vector3(0, 0, 0));

  for (int i = 1; i <= 30; ++i) {
    pusher->MovePosition({i * 0.05f, 0, 0});  // 2.5 m/s
    world.Step(kDt);
  }
  EXPECT_NEAR(pusher->position().x, 1.5f, 1e-5f);
  // The box's face ends at x = 1.5 + 0.5 = 2, so a ball of radius 0.5 pushed ahead of it stands at
  // 2.5 or beyond; 2.4 allows for a little overlap.
  EXPECT_GT(ball->position().x, 2.4f);
  EXPECT_GT(ball->velocity().x, 2.0f);

  pusher->SetKinematic(false);
  EXPECT_FALSE(pusher->isKinematic());
  pusher->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  // Exactly the new push: neither the ignored 100 nor the 2.5 m/s of the moves is left over once
  // the body turns dynamic.
  EXPECT_NEAR(pusher->velocity().x, 1, 1e-5f);
}

// Gravity is on here, so the unchanged position shows that a sleeping body is not moved at all.
// The push must wake it at once, before the next step, or it would be lost.
TEST(PhysicsBody, SleepsWhenAskedAndWakesWhenPushed) {
  PhysicsWorld world;
  PhysicsBody* body = world.CreateBody({}, {0, 0, 0}, kIdentity);
  body->Sleep();
  world.Step(kDt);
  EXPECT_TRUE(body->IsSleeping());
  EXPECT_EQ(body->position(), Vector3(0, 0, 0));
  body->AddForce({0, 1, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(body->IsSleeping());
  world.Step(kDt);
  EXPECT_GT(body->position().y, 0.0f);
}

}  // namespace
}  // namespace spokes
