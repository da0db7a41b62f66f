/*
 * Checks the scalar, angle and vector helpers against numbers worked out by hand. Simple functions
 * are listed in tables whose results are computed as the table is built and then compared in one
 * loop. The smoothing functions also keep a velocity that the caller owns and passes back on the
 * next step, so they are tested for single steps, for sequences of steps and against one another.
 * Angles are in degrees.
 */
#include "engine/math/Mathf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>

#include "engine/math/Euler.h"
#include "tests/engine/math/MathExpect.h"

namespace spokes {
namespace {
using testing::VecNear;

// The call under test sits in the initialiser of got, so what is the only way to tell from a
// failure which call it was.
struct ValueCase {
  const char* what;
  float got;
  float want;
};

void ExpectAll(std::initializer_list<ValueCase> cases, float tolerance = 1e-5f) {
  for (const ValueCase& c : cases) EXPECT_NEAR(c.got, c.want, tolerance) << c.what;
}

TEST(Mathf, InterpolationClampsItsParameter) {
  ExpectAll({
      {"Lerp inside", Mathf::Lerp(0, 10, 0.25f), 2.5f},
      {"Lerp above 1", Mathf::Lerp(0, 10, 1.5f), 10},
      {"Lerp below 0", Mathf::Lerp(0, 10, -0.5f), 0},
      {"Lerp downward", Mathf::Lerp(10, 0, 0.25f), 7.5f},
      {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(0, 10, 1.5f), 15},
      {"InverseLerp inside", Mathf::InverseLerp(2, 4, 3), 0.5f},
      {"InverseLerp clamps", Mathf::InverseLerp(2, 4, 5), 1},
      {"InverseLerp of an empty range", Mathf::InverseLerp(2, 2, 7), 0},
      {"Clamp01", Mathf::Clamp01(1.2f), 1},
      {"Clamp", Mathf::Clamp(-3.0f, -2.0f, 2.0f), -2},
  });
  // Whole-number arguments must work too and give a whole number back.
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

// PingPong with length 2 goes out and back every 4 units: 3 is one unit into the way back, giving
// 1, and 5 is one unit into the second lap, giving 1 again.
TEST(Mathf, RepeatPingPongMoveTowardsAndSign) {
  ExpectAll({
      {"Repeat wraps above", Mathf::Repeat(370, 360), 10},
      {"Repeat wraps negatives up", Mathf::Repeat(-1, 360), 359},
      {"Repeat of a tiny negative stays inside", Mathf::Repeat(-1e-7f, 360), 360},
      {"PingPong going out", Mathf::PingPong(1.5f, 2), 1.5f},
      {"PingPong coming back", Mathf::PingPong(3, 2), 1},
      {"PingPong second lap", Mathf::PingPong(5, 2), 1},
      {"MoveTowards steps", Mathf::MoveTowards(0, 10, 3), 3},
      {"MoveTowards steps down", Mathf::MoveTowards(10, 0, 3), 7},
      {"MoveTowards stops at the target", Mathf::MoveTowards(0, 10, 30), 10},
      {"Sign of zero is plus", Mathf::Sign(0), 1},
      {"Sign of minus zero is plus", Mathf::Sign(-0.0f), 1},
      {"Sign of a negative", Mathf::Sign(-2), -1},
  });
  // 360 - 1e-7 rounds to 360 in float, so Repeat can return the length itself and callers cannot
  // count on a result strictly below it. The table's tolerance would also accept slightly more
  // than 360; this line does not.
  EXPECT_LE(Mathf::Repeat(-1e-7f, 360), 360.0f);
}

// Differences lie above -180 and go up to 180 inclusive, so both half turns give +180. LerpAngle
// adds its share of the difference to the start without wrapping: 350 + 0.5 * 20 = 360, and at
// most 370. MoveTowardsAngle returns the target as it was given once it arrives, so 10 and not
// 370.
TEST(Mathf, AngleDifferencesTakeTheShortWayRound) {
  ExpectAll({
      {"350 to 10 is forward", Mathf::DeltaAngle(350, 10), 20},
      {"10 to 350 is back", Mathf::DeltaAngle(10, 350), -20},
      {"-10 to 10", Mathf::DeltaAngle(-10, 10), 20},
      {"0 to 190 goes back", Mathf::DeltaAngle(0, 190), -170},
      {"half a turn is +180", Mathf::DeltaAngle(0, 180), 180},
      {"half a turn backward is +180 too", Mathf::DeltaAngle(0, -180), 180},
      {"whole turns vanish", Mathf::DeltaAngle(720, 5), 5},
      {"LerpAngle through 0", Mathf::LerpAngle(350, 10, 0.5f), 360},
      {"LerpAngle clamps", Mathf::LerpAngle(350, 10, 2), 370},
      {"MoveTowardsAngle steps forward through 0", Mathf::MoveTowardsAngle(350, 10, 5), 355},
      {"MoveTowardsAngle arrives", Mathf::MoveTowardsAngle(350, 10, 30), 10},
      {"MoveTowardsAngle steps back", Mathf::MoveTowardsAngle(10, 350, 5), 5},
  });
}

// The permitted gap grows with the size of the numbers: 0.5 is close enough at a million, while
// 0.001 is too much at 1. Next to 0 even 1e-30 counts as different, so this is no test for "almost
// zero".
TEST(Mathf, ApproximatelyIsRelative) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, RoundSendsHalvesToTheEvenNeighbour) {
  const ValueCase cases[] = {
      {"0.5", Mathf::Round(0.5f), 0},       {"1.5", Mathf::Round(1.5f), 2},
      {"2.5", Mathf::Round(2.5f), 2},       {"3.5", Mathf::Round(3.5f), 4},
      {"-0.5", Mathf::Round(-0.5f), 0},     {"-1.5", Mathf::Round(-1.5f), -2},
      {"-2.5", Mathf::Round(-2.5f), -2},    {"2.4999", Mathf::Round(2.4999f), 2},
      {"2.5001", Mathf::Round(2.5001f), 3}, {"-2.5001", Mathf::Round(-2.5001f), -3},
      {"1e8", Mathf::Round(1e8f), 1e8f},    {"a recorded 12.5 hundredths", Mathf::Round(12.5f), 12},
  };
  // Exact comparison, since rounded values need no tolerance. A result of -0 for -0.5 still
  // passes, because -0 equals 0.
  for (const ValueCase& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Mathf, RoundIgnoresTheFloatingPointRoundingMode) {
  const int saved = std::fegetround();
  std::fesetround(FE_UPWARD);
  const float up = Mathf::Round(2.5f);
  std::fesetround(FE_DOWNWARD);
  const float down = Mathf::Round(3.5f);
  // Restored before the checks, so that neither they nor later tests run under a changed mode.
  std::fesetround(saved);
  EXPECT_EQ(up, 2.0f);
  EXPECT_EQ(down, 4.0f);
}

// Expected values worked out by hand from the smoothing formula in double precision.
struct SmoothCase {
  const char* what;
  float current, target, velocity, smoothTime, deltaTime;
  float wantResult, wantVelocity;
};

TEST(Mathf, SmoothDampFollowsTheCriticallyDampedFormula) {
  const SmoothCase cases[] = {
      {"from rest", 0, 10, 0, 0.3f, 0.02f, 0.0795709f, 7.7807287f},
      {"moving away from the target", 5, 2, 1.5f, 0.5f, 1 / 60.0f, 5.0172061f, 0.5613407f},
      {"negative velocity toward a target above", -3, 4, -2, 1, 0.1f, -3.0429456f, 0.9827366f},
      {"overshoot lands on the target and stops", 0, 1, 100, 0.3f, 0.02f, 1, 0},
      {"at the target, drifting up, is not clamped", 1, 1, 5, 0.3f, 0.02f, 1.0875332f, 3.7931052f},
      {"at the target, drifting down, is clamped", 1, 1, -5, 0.3f, 0.02f, 1, 0},
      {"a smoothing time of 0 counts as 0.0001", 0, 10, 0, 0, 0.02f, 9.9997347f, 5.2919849f},
      {"a negative smoothing time too", 0, 10, 0, -1, 0.02f, 9.9997347f, 5.2919849f},
      {"no time passes", 3, 10, 2, 0.3f, 0, 3, 2},
  };
  for (const SmoothCase& c : cases) {
    SCOPED_TRACE(c.what);
    // SmoothDamp writes the new velocity into its argument, so the table's constant is copied
    // first.
    float velocity = c.velocity;
    EXPECT_NEAR(Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.deltaTime),
                c.wantResult, 2e-5f);
    EXPECT_NEAR(velocity, c.wantVelocity, 2e-4f);
  }
}

// The first step repeats the "from rest" case above. The later ones match only if the velocity
// left by the previous step is passed in again; starting each step with 0 would make the motion
// lag behind.
TEST(Mathf, SmoothDampCarriesItsVelocityFromStepToStep) {
  const float wantResult[] = {0.0795709f, 0.2947231f, 0.6104145f};
  const float wantVelocity[] = {7.7807287f, 13.6214413f, 17.8849247f};
  float current = 0, velocity = 0;
  for (int step = 0; step < 3; ++step) {
    current = Mathf::SmoothDamp(current, 10, velocity, 0.3f, 0.02f);
    EXPECT_NEAR(current, wantResult[step], 2e-5f) << "step " << step;
    EXPECT_NEAR(velocity, wantVelocity[step], 2e-4f) << "step " << step;
  }
}

// 100 frames of 0.02 make 2 seconds, more than six smoothing times, which is enough to come within
// 0.01. The checks inside the loop demand steady progress: never backward, and never beyond 10.
TEST(Mathf, SmoothDampSettlesWithoutPassingTheTarget) {
  float current = 0, velocity = 0;
  for (int frame = 0; frame < 100; ++frame) {
    const float next = Mathf::SmoothDamp(current, 10, velocity, 0.3f, 0.02f);
    ASSERT_GE(next, current) << "frame " << frame;
    ASSERT_LE(next, 10.0f) << "frame " << frame;
    current = next;
  }
  EXPECT_NEAR(current, 10, 0.01f);
}

TEST(Mathf, SmoothDampSpeedLimitChasesAShorterGap) {
  float limited = 0, free = 0;
  // The speed limit goes before the time step in this overload; the call without a limit has the
  // time step in that place.
  const float result = Mathf::SmoothDamp(0, 100, limited, 1, 5, 0.02f);
  // At most 5 per second over a smoothing time of 1 s: the chase aims 5 ahead at most.
  EXPECT_FLOAT_EQ(result, Mathf::SmoothDamp(0, 5, free, 1, 0.02f));
  // The velocity must match as well, or the next step would diverge even though this one agreed.
  EXPECT_FLOAT_EQ(limited, free);
  float unlimited = 0, unspecified = 0;
  // An infinite limit has to behave exactly like leaving the limit out.
  EXPECT_FLOAT_EQ(Mathf::SmoothDamp(0, 100, unlimited, 1, Mathf::kInfinity, 0.02f),
                  Mathf::SmoothDamp(0, 100, unspecified, 1, 0.02f));
}

TEST(Mathf, SmoothDampAngleTurnsTheShortWayRound) {
  float angleVelocity = 0, plainVelocity = 0;
  const float turned = Mathf::SmoothDampAngle(350, 10, angleVelocity, 0.3f, 0.02f);
  // From 350 the short way to 10 is 20 degrees forward, so the plain version must be aimed at 370
  // to agree.
  EXPECT_FLOAT_EQ(turned, Mathf::SmoothDamp(350, 370, plainVelocity, 0.3f, 0.02f));
  EXPECT_FLOAT_EQ(angleVelocity, plainVelocity);
  EXPECT_GT(turned, 350.0f);

  float back = 0;
  // In the other direction the goal becomes -10, so the heading falls below 10 instead of climbing
  // towards 350.
  EXPECT_LT(Mathf::SmoothDampAngle(10, 350, back, 0.3f, 0.02f), 10.0f);

  // Chasing for a while settles on 370, which is 10: the result is not wrapped.
  float heading = 350, velocity = 0;
  for (int frame = 0; frame < 200; ++frame) {
    heading = Mathf::SmoothDampAngle(heading, 10, velocity, 0.3f, 0.02f);
  }
  EXPECT_NEAR(heading, 370, 1e-3f);
}

TEST(Mathf, VectorSmoothDampWorksPerComponent) {
  const Vector3 from{0, 5, -3}, to{10, 2, 4};
  const Vector3 startVelocity{0, 1.5f, -2};
  Vector3 velocity = startVelocity;
  const Vector3 result = Mathf::SmoothDamp(from, to, velocity, 0.4f, 0.02f);
  for (int i = 0; i < 3; ++i) {
    // A fresh copy for each component, taken from the starting velocity because the vector call
    // has already overwritten velocity.
    float v = startVelocity[i];
    EXPECT_FLOAT_EQ(result[i], Mathf::SmoothDamp(from[i], to[i], v, 0.4f, 0.02f)) << i;
    EXPECT_FLOAT_EQ(velocity[i], v) << i;
  }
}

// Swapping the operands of Cross flips its direction. Lerp clamps 2 to 1, and MoveTowards lands
// exactly when the gap, here about 1.41, is shorter than the step. ClampMagnitude halves a vector
// of length 5 to reach 2.5 but leaves it alone under a limit of 6. ProjectOnPlane accepts a normal
// of length 2, and a zero normal returns the vector unchanged.
TEST(Mathf, VectorHelpers) {
  EXPECT_THAT(Mathf::Cross(Vec3::up, Vec3::forward), VecNear(Vec3::right, 0.0f));
  EXPECT_THAT(Mathf::Cross(Vec3::forward, Vec3::up), VecNear(Vec3::left, 0.0f));
  EXPECT_FLOAT_EQ(Mathf::Dot({1, 2, 3}, {4, -5, 6}), 12);
  EXPECT_THAT(Mathf::Lerp(Vector3{0, 0, 0}, Vector3{10, -10, 4}, 2),
              VecNear(Vector3{10, -10, 4}, 0.0f));
  EXPECT_THAT(Mathf::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), VecNear(Vector3{3, 0, 0}, 1e-6f));
  EXPECT_THAT(Mathf::MoveTowards({0, 0, 0}, {1, 1, 0}, 3), VecNear(Vector3{1, 1, 0}, 0.0f));
  EXPECT_THAT(Mathf::ClampMagnitude({3, 4, 0}, 2.5f), VecNear(Vector3{1.5f, 2, 0}, 1e-6f));
  EXPECT_THAT(Mathf::ClampMagnitude({3, 4, 0}, 6), VecNear(Vector3{3, 4, 0}, 0.0f));
  EXPECT_THAT(Mathf::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), VecNear(Vector3{1, 0, 3}, 1e-6f));
  EXPECT_THAT(Mathf::ProjectOnPlane({1, 2, 3}, Vec3::zero), VecNear(Vector3{1, 2, 3}, 0.0f));
}

// The tiny angle is 1e-4 radians, or 0.0057296 degrees. Its cosine rounds to 1 in float, so an
// arccosine would return 0 and miss by far more than the tolerance of 1e-4.
TEST(Mathf, AnglesBetweenVectors) {
  ExpectAll(
      {
          {"right angle", Mathf::Angle(Vec3::right, Vec3::up), 90},
          {"opposite", Mathf::Angle(Vec3::right, Vec3::left), 180},
          {"lengths do not matter", Mathf::Angle({5, 0, 0}, {1, 1, 0}), 45},
          {"zero vector", Mathf::Angle(Vec3::zero, Vec3::up), 0},
          {"tiny angle keeps its precision", Mathf::Angle({1, 0, 0}, {1, 1e-4f, 0}), 0.0057296f},
          {"forward to right about up is positive",
           Mathf::SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90},
          {"forward to left about up is negative",
           Mathf::SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90},
          {"forward down about right is positive",
           Mathf::SignedAngle(Vec3::forward, Vec3::down, Vec3::right), 90},
      },
      1e-4f);
}

TEST(Mathf, SignedAngleMeasuresTheTurnOfAngleAxis) {
  // The last axis is deliberately not of unit length; both AngleAxis and SignedAngle have to cope
  // with that.
  const Vector3 axes[] = {Vec3::up, Vec3::right, Vec3::forward, {1, 2, -1}};
  for (const Vector3& axis : axes) {
    // Any direction at right angles to the axis.
    const Vector3 v = glm::normalize(Mathf::Cross(axis, {0.3f, -0.5f, 0.8f}));
    // Stops short of 180 either way, where a turn and its opposite end in the same place and the
    // sign means nothing.
    for (float degrees = -170; degrees <= 170; degrees += 34) {
      // Holds only because v is perpendicular to the axis; a slanted vector would sweep out a
      // smaller angle than the turn itself.
      EXPECT_NEAR(Mathf::SignedAngle(v, AngleAxis(degrees, axis) * v, axis), degrees, 1e-3f)
          << "axis (" << axis.x << ", " << axis.y << ", " << axis.z << ") degrees " << degrees;
    }
  }
}

}  // namespace
}  // namespace spokes
