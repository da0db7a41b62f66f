/*
 * Rides the computer riders' bicycles on test tracks and checks how they move and how their
 * templates are put together. Each test loads a track into a MotorbikeRide, spawns a bicycle at
 * its start, sets the driving inputs and runs simulated time before reading the state back. Inputs
 * stay as set between runs, so a test that changes from throttle to brake must clear the first
 * itself.
 */
#include "riding/motorbike/MotorbikePhysics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "riding/motorbike/MotorbikeRider.h"
#include "riding/rider/CyclistAnimController.h"
#include "riding/rider/RiderSeat.h"
#include "tests/riding/RideTesting.h"
#include "tests/riding/motorbike/MotorbikeTesting.h"

namespace spokes {
namespace {

using test::MotorbikeRide;
using test::RollOf;

// The parameter is the index of the AI bicycle template to spawn.
class MotorbikeClass : public ::testing::TestWithParam<int> {};

TEST_P(MotorbikeClass, ReachesAndHoldsItsTopSpeedOnFlatGroundThenBrakesToAStop) {
  MotorbikeRide ride;
  ASSERT_TRUE(ride.Load("TrackFlat"));
  MotorbikePhysics* bike = ride.Spawn(GetParam());
  ASSERT_NE(bike, nullptr);
  bike->throttleInput = 1;
  ride.Seconds(6);
  EXPECT_NEAR(bike->forwardSpeed(), bike->topSpeed, 0.03f * bike->topSpeed);
  // The extremes start far outside any real speed, so the first sampled frame replaces both.
  float lowest = 1e9f, highest = 0;
  ride.Seconds(3, [&] {
    lowest = std::min(lowest, bike->forwardSpeed());
    highest = std::max(highest, bike->forwardSpeed());
  });
  EXPECT_GT(lowest, 0.96f * bike->topSpeed);
  EXPECT_LT(highest, 1.02f * bike->topSpeed);
  EXPECT_TRUE(bike->DrivingUpright());

  bike->throttleInput = 0;
  bike->brakeInput = 1;
  const float from = bike->transform()->position().z;
  ride.Seconds(4);
  EXPECT_NEAR(bike->forwardSpeed(), 0, 0.05f);
  const float distance = bike->transform()->position().z - from;
  // Stopping distance under constant deceleration is v * v / (2 * a): from 10 m/s at 5 m/s² it is
  // 10 m. The z axis alone is measured because the bicycle rides straight along it.
  const float ideal = bike->topSpeed * bike->topSpeed / (2 * bike->brakeDeceleration);
  EXPECT_NEAR(distance, ideal, 0.25f * ideal);
}

INSTANTIATE_TEST_SUITE_P(AiBicycles, MotorbikeClass, ::testing::Values(0, 1, 2, 3));

TEST(MotorbikePhysics, BackThrottleBrakesWhileRollingForwardThenReverses) {
  MotorbikeRide ride;
  ASSERT_TRUE(ride.Load("TrackFlat"));
  MotorbikePhysics* bike = ride.Spawn(0);
  ASSERT_NE(bike, nullptr);
  bike->throttleInput = 1;
  ride.Seconds(3);
  bike->throttleInput = 0;
  bike->backThrottleInput = 1;
  // Half a second is too short to stop from speed, so the speed must still be positive; reversing
  // comes only after the bicycle has slowed through zero.
  ride.Seconds(0.5);
  EXPECT_GT(bike->forwardSpeed(), 0.5f);  // still braking
  ride.Seconds(5);
  EXPECT_LT(bike->forwardSpeed(), -0.8f * bike->reverseSpeed);
  EXPECT_GT(bike->forwardSpeed(), -1.05f * bike->reverseSpeed);
}

TEST(MotorbikePhysics, SteersTowardTheSideAsked) {
  for (float steer : {1.0f, -1.0f}) {
    // Each side gets a fresh ride, so the second turn does not begin from the first one's position
    // or lean.
    MotorbikeRide ride;
    ASSERT_TRUE(ride.Load("TrackFlat"));
    MotorbikePhysics* bike = ride.Spawn(1);
    ASSERT_NE(bike, nullptr);
    bike->throttleInput = 0.6f;
    ride.Seconds(2);
    bike->steerInput = steer;
    ride.Seconds(1.5);
    const Vector3 p = bike->transform()->position();
    const float heading = test::Wrapped(bike->transform()->eulerAngles().y);
    // Multiplying by steer mirrors the left turn onto the right one, so one set of limits serves
    // both.
    EXPECT_GT(p.x * steer, 1) << steer;  // right is +x
    EXPECT_GT(heading * steer, 20) << steer;
    // Leaning into the turn: to the right (negative) for a right turn.
    EXPECT_LT(bike->lean * steer, -3) << steer;
    EXPECT_TRUE(bike->DrivingUpright());
  }
}

TEST(MotorbikePhysics, StaysUprightThroughAZigZagAndOverBumps) {
  struct Case {
    const char* track;
    bool zigzag;
  };
  for (const Case c :
       {Case{"TrackFlat", true}, Case{"TrackBumpy", false}, Case{"TrackBumpy", true}}) {
    MotorbikeRide ride;
    ASSERT_TRUE(ride.Load(c.track));
    MotorbikePhysics* bike = ride.Spawn(2);
    ASSERT_NE(bike, nullptr);
    bike->throttleInput = 1;
    float worstRoll = 0;
    int frame = 0;
    ride.Seconds(10, [&] {
      // The steer changes side every 60 frames: frames 0 to 59 go left, 60 to 119 go right.
      if (c.zigzag) bike->steerInput = (frame++ / 60) % 2 ? 1.0f : -1.0f;
      // Roll is taken from the bicycle's root transform, not from leanBody.
      worstRoll = std::max(worstRoll, std::abs(RollOf(*bike->transform())));
    });
    EXPECT_LT(worstRoll, 10) << c.track << (c.zigzag ? " zig-zag" : "");
    EXPECT_TRUE(bike->DrivingUpright());
    EXPECT_GT(bike->forwardSpeed(), 0.5f * bike->topSpeed) << c.track;
  }
}

TEST(MotorbikePhysics, RecoverToPutsItBackStandingAtRest) {
  MotorbikeRide ride;
  ASSERT_TRUE(ride.Load("TrackFlat"));
  MotorbikePhysics* bike = ride.Spawn(3);
  ASSERT_NE(bike, nullptr);
  // The bicycle is under way when it is recovered, and these inputs are not cleared by the test.
  // RecoverTo must therefore stop the driving itself, or the bicycle would ride off from the new
  // spot.
  bike->SetDriving(1, 0, 0.7f);
  ride.Seconds(3);
  const Vector3 at{5, 0.02f, 30};
  bike->RecoverTo(at, Vector3(-1, 0, 0));
  ride.Seconds(1.5);
  const Transform* t = bike->transform();
  EXPECT_LT(glm::length(t->position() - at), 0.1f);
  EXPECT_NEAR(glm::dot(bike->DrivingForward(), Vector3(-1, 0, 0)), 1, 1e-3f);
  // A second reading half a second later tells resting apart from slowly creeping within the 0.1
  // allowed above.
  const Vector3 rested = t->position();
  ride.Seconds(0.5);
  EXPECT_LT(glm::length(t->position() - rested), 0.01f);
  EXPECT_NEAR(bike->DrivingSpeed(), 0, 0.05f);
  EXPECT_TRUE(bike->DrivingUpright());
}

TEST(AiBicycleTemplates, LoadWithTheirPartsRiderAndOwnTyreMaterial) {
  MotorbikeRide ride;
  ASSERT_TRUE(ride.Load("TrackFlat"));
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(test::AiBicyclePath(i));
    // Two copies of the same template are needed to show that they do not share a tyre material.
    MotorbikePhysics* a = ride.Spawn(i, {-2, 0, 0});
    MotorbikePhysics* b = ride.Spawn(i, {2, 0, 0});
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->gameObject()->tag, "Player");
    EXPECT_EQ(a->wheels.size(), 2u);
    ASSERT_NE(a->rb, nullptr);
    ASSERT_NE(a->leanBody, nullptr);
    EXPECT_EQ(a->transform()->GetChild(0), a->leanBody.get());
    for (const MotorbikeWheel& w : a->wheels) EXPECT_NE(w.spin, nullptr);
    EXPECT_NE(a->handles, nullptr);
    EXPECT_NE(a->crank, nullptr);
    // The rider sits on the bicycle, its player-side animation switched off.
    auto* seat = a->GetComponentInChildren<RiderSeat>();
    ASSERT_NE(seat, nullptr);
    ASSERT_NE(seat->seated, nullptr);
    auto* anim = seat->seated->GetComponent<CyclistAnimController>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FALSE(anim->enabled());
    EXPECT_NE(a->GetComponentInChildren<MotorbikeRider>(), nullptr);
    // Each bicycle's mud layer is its own.
    ASSERT_NE(a->tyreMaterial, nullptr);
    EXPECT_NE(a->tyreMaterial, b->tyreMaterial);
    int drawnWithCopy = 0;
    // The argument true includes inactive objects, so a hidden tyre layer is counted too.
    for (MeshRenderer* r : a->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
      drawnWithCopy += r->material == a->tyreMaterial ? 1 : 0;
    EXPECT_EQ(drawnWithCopy, 2);  // the mud layer of each tyre
  }
  ride.Seconds(1);
}

TEST(AiBicycleTemplates, WheelsRollCrankTurnsAndForkSteersWhileRiding) {
  MotorbikeRide ride;
  ASSERT_TRUE(ride.Load("TrackFlat"));
  MotorbikePhysics* bike = ride.Spawn(0);
  ASSERT_NE(bike, nullptr);
  // The bicycle settles first, so the rotations stored below are those of a standing bicycle.
  ride.Seconds(0.5);
  const Quaternion wheel = bike->wheels[1].spin->localRotation();
  const Quaternion bar = bike->handles->localRotation();
  bike->throttleInput = 1;
  bike->steerInput = 0.5f;
  ride.Seconds(1);
  // The dot product of two unit quaternions is 1 or -1 for equal rotations, so the absolute value
  // is needed. A difference of 0.001 is a turn of about 5 degrees. Whole turns would read as none.
  EXPECT_GT(1 - std::abs(glm::dot(wheel, bike->wheels[1].spin->localRotation())), 1e-3f);
  EXPECT_GT(std::abs(bike->crankAngle), 10);
  // Multiplying by the inverse of the earlier rotation leaves only the turn made since, in the
  // bar's own resting axes.
  EXPECT_GT(test::Wrapped(EulerAngles(glm::inverse(bar) * bike->handles->localRotation()).y), 1);
}

}  // namespace
}  // namespace spokes
