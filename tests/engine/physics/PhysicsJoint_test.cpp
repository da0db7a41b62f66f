/*
 * Ties bodies to the world or to each other with configurable joints and checks where they settle,
 * what they may touch and what survives a change at run time. Most tests start from AllLocked and
 * free or limit a single axis, so a drive, a limit or a load acts on that axis alone. A joint
 * takes the pose at its creation as its zero, so bodies are placed first and jointed afterwards.
 * Expected rest positions come from balancing the spring against the load.
 */
#include "engine/physics/PhysicsJoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/PhysicsWorld.h"

namespace spokes {
namespace {

constexpr float kDt = 0.02f;
constexpr float kG = 9.81f;
using M = ConfigurableJointMotion;

// Callers loosen the one axis they test; drives, limits and springs keep their defaults.
JointSettings AllLocked() {
  JointSettings s;
  s.xMotion = s.yMotion = s.zMotion = M::Locked;
  s.angularXMotion = s.angularYMotion = s.angularZMotion = M::Locked;
  return s;
}

// A 1 kg ball hanging on a joint to the world.
struct Hanging : ::testing::Test {
  PhysicsWorld world;
  PhysicsBody* ball = nullptr;
  void SetUp() override {
    BodySettings s;
    // Keeps the spin limit out of the angular tests.
    s.maxAngularVelocity = PhysicsWorld::kInfinity;
    ball = world.CreateBody(s, {0, 5, 0}, kIdentity);
    world.CreateCollider({ShapeDesc::Sphere(0.2f)}, ball, {0, 0, 0}, kIdentity);
  }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) world.Step(kDt);
  }
};

TEST_F(Hanging, LockedJointHoldsTheBodyAgainstGravity) {
  world.CreateJoint(*ball, nullptr, AllLocked());
  // Two seconds, in which a free ball would drop almost 20 m.
  Run(100);
  EXPECT_NEAR(glm::distance(ball->position(), Vector3(0, 5, 0)), 0, 0.01f);
}

// At rest spring * (target - y) equals the weight of 1 kg, so y = target - g / spring: -0.0049 m
// for 2000 N/m, and -0.1 - 0.0327 = -0.1327 m for the last case. The 1e6 case tests stability:
// spring * dt * dt is 400, where a plain explicit spring on 1 kg blows up above 4.
TEST_F(Hanging, LinearDriveSettlesWhereItsSpringCarriesTheWeight) {
  struct Case {
    float spring, damper, target;
  };
  const Case cases[] = {{2000, 60, 0}, {2000, 60, 0.2f}, {1e6f, 2000, 0}, {300, 30, -0.1f}};
  for (const Case& c : cases) {
    JointSettings s = AllLocked();
    s.yMotion = M::Free;
    s.yDrive = {c.spring, c.damper, PhysicsWorld::kInfinity};
    s.targetPosition = {0, c.target, 0};
    // Back to the start before the joint is made, because the joint measures its offset from the
    // pose it finds.
    ball->Teleport({0, 5, 0}, kIdentity);
    ball->SetVelocity({0, 0, 0});
    PhysicsJoint* joint = world.CreateJoint(*ball, nullptr, s);
    Run(400);
    EXPECT_NEAR(joint->LinearOffset().y, c.target - kG / c.spring, 2e-3f) << c.spring;
    EXPECT_NEAR(ball->velocity().y, 0, 1e-2f) << c.spring;
    // The ball is shared by all cases, so a joint left behind would go on holding it in the next
    // one.
    world.DestroyJoint(joint);
  }
}

TEST_F(Hanging, DriveForceIsCappedByItsMaximum) {
  JointSettings s = AllLocked();
  s.yMotion = M::Free;
  s.yDrive = {2000, 60, 5};  // less than the 9.81 N weight
  world.CreateJoint(*ball, nullptr, s);
  Run(50);
  // The drive gives at most 5 N, leaving 4.81 m/s2 downwards, so after one second the ball falls
  // at about 4.81 m/s. The factor 0.9 is the margin.
  EXPECT_LT(ball->velocity().y, -(kG - 5) * 0.9f);
}

// Spring 0 means a hard stop at the limit. Otherwise the spring starts to act at the limit and
// gives way by g / spring more: 0.1 + 0.0098 m for 1000 N/m, 0.1 + 0.098 m for 100.
TEST_F(Hanging, LinearLimitStopsHardOrSpringsBackWhenSoft) {
  struct Case {
    float spring;
    float rest;
  };
  const Case cases[] = {{0, -0.1f}, {1000, -(0.1f + kG / 1000)}, {100, -(0.1f + kG / 100)}};
  for (const Case& c : cases) {
    JointSettings s = AllLocked();
    s.yMotion = M::Limited;
    s.linearLimit.limit = 0.1f;
    // 2 * sqrt(spring) is critical damping for a mass of 1 kg, so the ball settles within the run
    // without swinging.
    s.linearLimitSpring = {c.spring, c.spring > 0 ? 2 * std::sqrt(c.spring) : 0};
    ball->Teleport({0, 5, 0}, kIdentity);
    ball->SetVelocity({0, 0, 0});
    PhysicsJoint* joint = world.CreateJoint(*ball, nullptr, s);
    Run(300);
    EXPECT_NEAR(joint->LinearOffset().y, c.rest, 3e-3f) << c.spring;
    world.DestroyJoint(joint);
  }
}

TEST_F(Hanging, SettingAxisAtRunTimeChangesWhatIsLocked) {
  JointSettings s = AllLocked();
  s.yMotion = M::Free;
  PhysicsJoint* joint = world.CreateJoint(*ball, nullptr, s);
  Run(10);
  EXPECT_LT(joint->LinearOffset().y, -0.1f);  // free along y: it falls
  // The joint is changed in place: copy its settings, edit the copy, apply it. The zero stays
  // where the joint was made, so locking y pulls the ball back up instead of freezing it where it
  // is.
  JointSettings locked = joint->settings();
  locked.yMotion = M::Locked;
  locked.xMotion = M::Free;
  joint->Apply(locked);
  ball->SetVelocity({0, 0, 0});
  Vector3 held = ball->position();
  Run(50);
  // Ten steps of fall come to about 0.22 m, so a full return to the anchor still fits within 0.25
  // m. Had the lock not taken, the ball would be some 5 m lower.
  EXPECT_NEAR(ball->position().y, held.y - 0.0f, 0.25f);
  EXPECT_GT(ball->position().y, held.y - 0.25f);  // the lock pulls it back towards the anchor
}

TEST_F(Hanging, AngularDriveTwistsUntilItsSpringMatchesTheTorque) {
  world.SetGravity({0, 0, 0});
  JointSettings s = AllLocked();
  s.angularXMotion = M::Free;
  s.angularXDrive = {50, 2, PhysicsWorld::kInfinity};
  PhysicsJoint* joint = world.CreateJoint(*ball, nullptr, s);
  for (int i = 0; i < 600; ++i) {
    // A torque lasts one step, so a steady load has to be added again before each one.
    ball->AddTorque({5, 0, 0});
    world.Step(kDt);
  }
  // 5 N m against 50 N m per radian gives 0.1 rad; TwistAngle reports degrees, hence the factor.
  EXPECT_NEAR(joint->TwistAngle(), 0.1f * 57.29578f, 0.3f);
}

// Limits are in degrees and deliberately unequal, so swapped or mirrored bounds would show. The
// same joint is pushed to +20 first and then back through 30 degrees to -10.
TEST_F(Hanging, AngularLimitKeepsTheTwistBetweenItsBounds) {
  world.SetGravity({0, 0, 0});
  JointSettings s = AllLocked();
  s.angularXMotion = M::Limited;
  s.lowAngularXLimit.limit = -10;
  s.highAngularXLimit.limit = 20;
  PhysicsJoint* joint = world.CreateJoint(*ball, nullptr, s);
  for (float torque : {2.0f, -2.0f}) {
    for (int i = 0; i < 100; ++i) {
      ball->AddTorque({torque, 0, 0});
      world.Step(kDt);
    }
    if (torque > 0)
      EXPECT_NEAR(joint->TwistAngle(), 20, 1.5f);
    else
      EXPECT_NEAR(joint->TwistAngle(), -10, 1.5f);
  }
}

// A wheel jointed to a frame with every axis locked, like the bicycle's steered front wheel.
TEST(PhysicsJoint, SetAxisKeepsAWheelAtTheRotationItWasTurnedTo) {
  for (bool reaxis : {false, true}) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    BodySettings k;
    k.isKinematic = true;
    PhysicsBody* frame = world.CreateBody(k, {0, 1, 0}, kIdentity);
    world.CreateCollider({ShapeDesc::Box({0.2f, 0.2f, 1})}, frame, {0, 0, 0}, kIdentity);
    PhysicsBody* wheel = world.CreateBody({}, {0, 1, 1}, kIdentity);
    world.CreateCollider({ShapeDesc::Sphere(0.3f)}, wheel, {0, 0, 0}, kIdentity);
    PhysicsJoint* joint = world.CreateJoint(*wheel, frame, AllLocked());

    Quaternion steered = glm::angleAxis(0.5f, Vector3(0, 1, 0));
    // Turned after the joint was made, so the wheel now stands 0.5 rad away from the joint's zero.
    wheel->Teleport(wheel->position(), steered);
    // Setting the axis makes the present relative rotation the new zero; without it the locked
    // axes still aim for the rotation at creation.
    if (reaxis) joint->SetAxis({1, 0, 0});
    for (int i = 0; i < 50; ++i) world.Step(kDt);
    // The dot product is the cosine of half the angle between the two rotations: 1 while the wheel
    // keeps its steering, cos(0.25) = 0.969 once it is fully back. The bound 0.999 stands for
    // about 0.09 rad.
    float yawLeft = std::fabs(glm::dot(wheel->rotation(), steered));
    if (reaxis)
      EXPECT_NEAR(yawLeft, 1, 1e-4f);
    else
      EXPECT_LT(yawLeft, 0.999f);  // pulled back towards the frame's heading
    EXPECT_NEAR(glm::length(joint->LinearOffset()), 0, 1e-3f);
  }
}

TEST(PhysicsJoint, JointedBodiesDoNotCollideUnlessAskedTo) {
  for (bool enable : {false, true}) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    PhysicsBody* a = world.CreateBody({}, {0, 0, 0}, kIdentity);
    world.CreateCollider({ShapeDesc::Sphere(0.5f)}, a, {0, 0, 0}, kIdentity);
    PhysicsBody* b = world.CreateBody({}, {0.6f, 0, 0}, kIdentity);
    world.CreateCollider({ShapeDesc::Sphere(0.5f)}, b, {0, 0, 0}, kIdentity);
    world.Step(kDt);  // they already touch before the joint exists
    JointSettings s;  // all free
    s.enableCollision = enable;
    world.CreateJoint(*b, a, s);
    // The step before the joint may already have pushed the overlapping balls apart; without this
    // they would drift on and the gap would change even with collision off.
    for (PhysicsBody* body : {a, b}) body->SetVelocity({0, 0, 0});
    float before = glm::distance(a->position(), b->position());
    for (int i = 0; i < 20; ++i) world.Step(kDt);
    float gap = glm::distance(a->position(), b->position());
    if (enable)
      EXPECT_GT(gap, 0.95f);
    else
      EXPECT_NEAR(gap, before, 1e-4f);
  }
}

// A frame with a trigger box around the wheel jointed to it, as a bicycle carries its reach for
// the track's trigger volumes. Whether the joint was made before the two first overlap or after.
TEST(PhysicsJoint, ATriggerOnAJointedBodyMeetsTheOtherBodyOnlyWhenTheJointLetsThemCollide) {
  for (bool enable : {false, true})
    for (bool jointFirst : {true, false}) {
      SCOPED_TRACE(::testing::Message()
                   << "enableCollision " << enable << ", joint first " << jointFirst);
      PhysicsWorld world;
      world.SetGravity({0, 0, 0});
      PhysicsBody* frame = world.CreateBody({}, {0, 0, 0}, kIdentity);
      world.CreateCollider({ShapeDesc::Box({0.2f, 0.2f, 1})}, frame, {0, 0, 0}, kIdentity);
      PhysicsCollider* reach =
          world.CreateCollider({ShapeDesc::Box({1, 1, 3}), true}, frame, {0, 0, 0}, kIdentity);
      PhysicsBody* wheel = world.CreateBody({}, {0, 0, 1}, kIdentity);
      PhysicsCollider* tyre =
          world.CreateCollider({ShapeDesc::Sphere(0.3f)}, wheel, {0, 0, 0}, kIdentity);
      // Events carry the smaller id first, so the pair is sorted the same way. The type is spelled
      // out because minmax returns references, and this copies the values.
      const std::pair<uint64_t, uint64_t> pair = std::minmax(reach->id(), tyre->id());
      bool touching = false;
      int enters = 0;
      auto step = [&] {
        world.Step(kDt);
        for (const ContactEvent& e : world.events()) {
          if (std::make_pair(e.a, e.b) != pair) continue;
          // Holds the last word on this pair: an enter sets it, a later exit clears it.
          touching = e.type == ContactEventType::TriggerEnter;
          enters += touching ? 1 : 0;
        }
      };
      JointSettings s = AllLocked();
      s.enableCollision = enable;
      if (jointFirst) world.CreateJoint(*wheel, frame, s);
      step();
      if (!jointFirst) world.CreateJoint(*wheel, frame, s);
      for (int i = 0; i < 5; ++i) step();
      EXPECT_EQ(touching, enable);
      // With collision allowed there is one enter in either order. With it off, a joint made first
      // prevents the enter, while a joint made later comes after one enter, and an exit must then
      // follow to leave touching false.
      EXPECT_EQ(enters, enable || !jointFirst ? 1 : 0);
    }
}

TEST(PhysicsJoint, CentreOfMassChangeDoesNotMoveTheAnchors) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  PhysicsBody* frame = world.CreateBody({}, {0, 0, 0}, kIdentity);
  world.CreateCollider({ShapeDesc::Box({0.2f, 0.2f, 1})}, frame, {0, 0, 0}, kIdentity);
  PhysicsBody* wheel = world.CreateBody({}, {0, 0, 1}, kIdentity);
  world.CreateCollider({ShapeDesc::Sphere(0.3f)}, wheel, {0, 0, 0}, kIdentity);
  PhysicsJoint* joint = world.CreateJoint(*wheel, frame, AllLocked());
  frame->SetCenterOfMass({0, -0.5f, 0.3f});
  wheel->SetCenterOfMass({0, 0.1f, 0});
  for (int i = 0; i < 30; ++i) world.Step(kDt);
  // An anchor kept relative to the mass centre must be shifted when the centre moves. Otherwise
  // these two changes would put the anchors 0.6 m apart in y and 0.3 m in z, and the joint would
  // drag the bodies.
  EXPECT_NEAR(glm::length(joint->LinearOffset()), 0, 1e-4f);
  EXPECT_NEAR(glm::distance(wheel->position(), Vector3(0, 0, 1)), 0, 1e-4f);
}

TEST(PhysicsJoint, DestroyingABodyStopsItsJointsSafely) {
  PhysicsWorld world;
  PhysicsBody* frame = world.CreateBody({}, {0, 0, 0}, kIdentity);
  PhysicsBody* wheel = world.CreateBody({}, {0, 0, 1}, kIdentity);
  PhysicsJoint* joint = world.CreateJoint(*wheel, frame, AllLocked());
  world.DestroyBody(frame);
  // The joint object outlives the body: it lets go of both ends, even the wheel that still exists,
  // and its pointer stays usable until DestroyJoint below.
  EXPECT_EQ(joint->body(), nullptr);
  EXPECT_TRUE(wheel->joints().empty());
  world.Step(kDt);
  EXPECT_LT(wheel->velocity().y, 0.0f);  // falls freely now
  world.DestroyJoint(joint);
}

}  // namespace
}  // namespace spokes
