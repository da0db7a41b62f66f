// Whole rides of every bicycle on the test tracks, headless, through the riding buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/Physics.h"
#include "riding/RideSimulation.h"
#include "tests/riding/RideTesting.h"

namespace spokes {
namespace {

constexpr int kBicycles = 4;
constexpr int kFramesPerSecond = test::kRideFramesPerSecond;
using test::Wrapped;

class BicycleRide : public ::testing::TestWithParam<int> {
 protected:
  // Loads `track` with bicycle GetParam() driven by `script`.
  void Ride(const std::string& track, const std::string& script) {
    ASSERT_TRUE(test::StartRide(ride, track, GetParam(), script));
  }
  BicycleController& bike() { return ride.bicycle(); }
  // Runs `seconds` of frames, calling `each(sample)` after every frame.
  template <class F>
  void For(double seconds, F&& each) {
    test::RideFor(ride, seconds, each);
  }
  RideSimulation ride;
};

TEST_P(BicycleRide, ReachesItsTopSpeedFromRestWithinEightSecondsWithoutOvershooting) {
  Ride("TrackFlat", "0:forward");
  const float top = bike().topSpeed;
  double reached = -1;
  float fastest = 0;
  For(14, [&](const RideSample& s) {
    if (reached < 0 && s.speed >= 0.9f * top) reached = s.time;
    fastest = std::max(fastest, s.speed);
  });
  EXPECT_GE(reached, 0) << "never within 10 % of " << top << " m/s; fastest " << fastest;
  EXPECT_LT(reached, 8.0);
  EXPECT_LE(fastest, 1.1f * top);
}

TEST_P(BicycleRide, BackwardBrakesToAStopThenRollsBackSlowly) {
  Ride("TrackFlat", "0:forward;10:backward");
  For(10, [](const RideSample&) {});
  ASSERT_GT(ride.Sample().speed, 0.8f * bike().topSpeed);
  double stopped = -1;
  For(3, [&](const RideSample& s) {
    if (stopped < 0 && s.speed < 0.5f) stopped = s.time;
  });
  EXPECT_GE(stopped, 0) << "still at " << ride.Sample().speed << " m/s 3 s after braking";

  // The reverse push acts only below reversingSpeed; the step that crosses it may carry the
  // bicycle a push or two beyond.
  float mass = 0;
  for (Rigidbody* body : bike().gameObject()->GetComponentsInChildren<Rigidbody>())
    mass += body->mass();
  const float pushPerStep = 0.5f * bike().accelerationCurve.Evaluate(-1) * 0.02f / mass;
  const float limit = bike().reversingSpeed;
  float fastestBack = 0;
  For(7, [&](const RideSample& s) {
    if (s.forwardSpeed < 0) fastestBack = std::max(fastestBack, s.speed);
  });
  EXPECT_TRUE(bike().isReversing);
  EXPECT_LT(ride.Sample().forwardSpeed, -0.2f);
  EXPECT_GT(fastestBack, 0.8f * limit);
  EXPECT_LT(fastestBack, limit + 2 * pushPerStep) << "reversingSpeed " << limit;
}

// Letting go at top speed: rolling resistance and the air slow it, but a bicycle freewheels.
TEST_P(BicycleRide, CoastsFromTopSpeedKeepingMostOfItForTwoSeconds) {
  Ride("TrackFlat", "0:forward;10:none");
  For(10, [](const RideSample&) {});
  const float top = ride.Sample().speed;
  ASSERT_GT(top, 0.9f * bike().topSpeed);
  For(2, [](const RideSample&) {});
  const float kept = ride.Sample().speed / top;
  EXPECT_GT(kept, 0.85f);
  EXPECT_LT(kept, 0.98f);
  EXPECT_FALSE(ride.Sample().isAirborne);
}

// Mud sets the frame's drag to 6 and leaving it to 0.1: on top of the bicycle's own resistance,
// the one stops a coasting bicycle within a second or so, the other costs it only a little more.
TEST_P(BicycleRide, MudDragStopsACoastingBicycleAndTheDragAfterItBarelyDoes) {
  struct Case {
    float drag, keptAbove, keptBelow;
  };
  for (const Case& c : {Case{6, 0.0f, 0.3f}, Case{0.1f, 0.7f, 0.95f}}) {
    SCOPED_TRACE(c.drag);
    RideSimulation coast;
    ASSERT_TRUE(test::StartRide(coast, "TrackFlat", GetParam(), "0:forward;10:none"));
    coast.RunSeconds(10);
    const float top = coast.Sample().speed;
    coast.bicycle().rb->SetDrag(c.drag);
    coast.RunSeconds(1.5);
    const float kept = coast.Sample().speed / top;
    EXPECT_GE(kept, c.keptAbove);
    EXPECT_LT(kept, c.keptBelow);
  }
}

TEST_P(BicycleRide, ForwardAndRightTurnsRightLeaningIntoTheTurn) {
  Ride("TrackFlat", "0:forward+right");
  For(6, [](const RideSample&) {});
  // Over the next seconds: heading change per second and speed give the path's radius.
  float turned = 0, minRoll = 0, speedSum = 0;
  float lastHeading = ride.Sample().heading;
  const int frames = 4 * kFramesPerSecond;
  For(4, [&](const RideSample& s) {
    turned += Wrapped(s.heading - lastHeading);
    lastHeading = s.heading;
    minRoll = std::min(minRoll, s.roll);
    speedSum += s.speed;
  });
  const float speed = speedSum / frames;
  EXPECT_GT(turned, 20.0f) << "the heading should turn right (growing)";
  EXPECT_LT(ride.Sample().roll, -3.0f) << "leaning right is a negative roll";
  const float radius = speed * 4.0f / (turned * 0.017453292f);
  EXPECT_GT(radius, 4.0f);
  EXPECT_LT(radius, 30.0f);
}

TEST_P(BicycleRide, HoldingForwardOnFlatGroundKeepsItsHeading) {
  // The pedalling sway rocks the heading a little from stroke to stroke; over ten seconds the
  // bicycle must not wander off its line to either side.
  Ride("TrackFlat", "0:forward");
  const float start = ride.Sample().heading;
  float furthest = 0, lastTwoSeconds = 0;
  int frame = 0;
  For(10, [&](const RideSample& s) {
    const float off = Wrapped(s.heading - start);
    furthest = std::max(furthest, std::fabs(off));
    if (++frame > 8 * kFramesPerSecond) lastTwoSeconds += off;
  });
  EXPECT_LT(std::fabs(lastTwoSeconds / (2 * kFramesPerSecond)), 0.5f) << "drifted off its line";
  EXPECT_LT(furthest, 3.0f);
}

TEST_P(BicycleRide, StandsStillAndUprightForAMinuteWithoutInput) {
  Ride("TrackFlat", "");
  For(1, [](const RideSample&) {});
  const Vector3 settled = ride.Sample().position;
  float worstRoll = 0, worstPitch = 0;
  For(60, [&](const RideSample& s) {
    worstRoll = std::max(worstRoll, std::fabs(s.roll));
    worstPitch = std::max(worstPitch, std::fabs(s.pitch));
  });
  EXPECT_LE(worstRoll, 5.0f);
  EXPECT_LE(worstPitch, 5.0f);
  EXPECT_LT(glm::length(ride.Sample().position - settled), 0.1f);
}

// What a ride over a jump showed: a flight, a felt landing, and the lean two seconds later.
struct Flight {
  bool airborne = false;
  double landed = -1;
  float rollAfterTwoSeconds = 1000;
  void Watch(const RideSample& s) {
    if (s.isAirborne && s.impactFrames == 0) airborne = true;
    if (airborne && landed < 0 && s.impactFrames > 0) landed = s.time;
    if (landed >= 0 && rollAfterTwoSeconds == 1000 && s.time >= landed + 2)
      rollAfterTwoSeconds = s.roll;
  }
};

TEST_P(BicycleRide, FliesOffTheRampFeelsTheLandingAndIsUprightTwoSecondsLater) {
  Ride("TrackRamp", "0:forward");
  Flight f;
  For(16, [&](const RideSample& s) { f.Watch(s); });
  EXPECT_TRUE(f.airborne);
  EXPECT_GE(f.landed, 0) << "no impact after the flight";
  EXPECT_LT(std::fabs(f.rollAfterTwoSeconds), 20.0f);
}

TEST_P(BicycleRide, DropsOffThePlatformFeelsTheLandingAndIsUprightTwoSecondsLater) {
  Ride("TrackDrop", "0:forward");
  Flight f;
  For(16, [&](const RideSample& s) { f.Watch(s); });
  EXPECT_TRUE(f.airborne);
  EXPECT_GE(f.landed, 0) << "no impact after the flight";
  EXPECT_LT(std::fabs(f.rollAfterTwoSeconds), 20.0f);
}

// Over the long jump the bicycle is high enough for stunts: holding forward lifts its nose, and
// steering spins it about the vertical. Two rides that differ only in the steer button held from
// take-off on show the spin.
TEST_P(BicycleRide, LongJumpSwitchesToStuntModeWhereTheInputsSpinTheBicycle) {
  double takeOff = -1;
  float plainSpin = 0, lowestPitch = 0;
  Ride("TrackJump", "0:forward");
  For(14, [&](const RideSample& s) {
    if (takeOff < 0 && s.stuntMode) takeOff = s.time;
    if (s.stuntMode) {
      plainSpin = std::max(plainSpin, std::fabs(bike().rb->angularVelocity().y));
      lowestPitch = std::min(lowestPitch, s.pitch);
    }
  });
  ASSERT_GE(takeOff, 0) << "never more than 5 m above the ground";
  EXPECT_LT(lowestPitch, -10.0f) << "holding forward in a stunt lifts the nose";

  RideSimulation steered;
  std::string error;
  auto script = RideScript::Parse("0:forward;" + std::to_string(takeOff) + ":forward+right", error);
  ASSERT_TRUE(script) << error;
  ASSERT_TRUE(steered.LoadTrack("TrackJump", error)) << error;
  ASSERT_TRUE(steered.AddRider(GetParam(), *script, error)) << error;
  float steeredSpin = 0;
  for (int i = 0; i < 14 * kFramesPerSecond; ++i) {
    steered.Frame();
    if (steered.Sample().stuntMode)
      steeredSpin = std::max(steeredSpin, steered.bicycle().rb->angularVelocity().y);
  }
  // Radians per second about world up; positive turns right.
  EXPECT_GT(steeredSpin, plainSpin + 1.0f) << "steering in the air spins the bicycle to the right";
}

// Height of the ground under a point, from far above (the bicycle is ignored).
float GroundBelow(const Vector3& p, const BicycleController& bike) {
  RaycastHit hit{};
  RaycastFilter filter;
  for (Rigidbody* body : bike.gameObject()->GetComponentsInChildren<Rigidbody>())
    filter.ignoreBodies.push_back(body);
  if (!Physics::Raycast(p + Vector3(0, 50, 0), Vec3::down, hit, Mathf::kInfinity, filter))
    return -1e9f;
  return hit.point.y;
}

TEST_P(BicycleRide, AKilometreAtTopSpeedOverTheBumpyFieldStaysFiniteAndAboveGround) {
  Ride("TrackBumpy", "0:forward+right");
  float travelled = 0, worstDepth = -1e9f;
  Vector3 last = ride.Sample().position;
  bool finite = true;
  int frames = 0;
  while (travelled < 1000 && finite && frames < 300 * kFramesPerSecond) {
    ride.Frame();
    ++frames;
    const RideSample s = ride.Sample();
    finite = std::isfinite(s.position.x) && std::isfinite(s.position.y) &&
             std::isfinite(s.position.z) && std::isfinite(s.speed) && std::isfinite(s.heading);
    travelled += glm::length(s.position - last);
    last = s.position;
    for (const Ref<GameObject>& wheel : {bike().fPhysicsWheel, bike().rPhysicsWheel}) {
      const Vector3 centre = wheel->transform()->position();
      const float below = GroundBelow(centre, bike()) - centre.y;  // > 0: the axle is underground
      worstDepth = std::max(worstDepth, below);
    }
  }
  EXPECT_TRUE(finite) << "after " << travelled << " m";
  EXPECT_GE(travelled, 1000.0f) << "in " << frames << " frames";
  EXPECT_LT(worstDepth, 0.0f) << "a wheel centre went below the ground";
}

TEST_P(BicycleRide, TheSameScriptGivesTheSameReport) {
  const char* script = "0:forward;3:forward+left;6:backward;8:forward+right;11:none";
  auto report = [&](RideSimulation& r) {
    std::string error;
    auto parsed = RideScript::Parse(script, error);
    EXPECT_TRUE(parsed && r.LoadTrack("TrackBumpy", error) &&
                r.AddRider(GetParam(), *parsed, error))
        << error;
    std::vector<RideSample> lines;
    for (int i = 1; i <= 14 * kFramesPerSecond; ++i) {
      r.Frame();
      if (i % 30 == 0) lines.push_back(r.Sample());
    }
    return lines;
  };
  auto first = report(ride);
  RideSimulation other;  // made after the first ride: the newest engine is the current one
  auto second = report(other);
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_TRUE(first[i] == second[i]) << "line " << i;
}

INSTANTIATE_TEST_SUITE_P(EveryBicycle, BicycleRide, ::testing::Range(0, kBicycles),
                         [](const auto& info) { return "Bicycle" + std::to_string(info.param); });

}  // namespace
}  // namespace spokes
