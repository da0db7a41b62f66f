/*
 * Checks the quaternion helpers against known orientations, mostly built with Euler from angles in
 * degrees. Where many inputs share one rule, a table of cases runs through a single loop, and
 * SCOPED_TRACE names the failing row. The tests share no state, so they can run in any order.
 */
#include "engine/math/Quat.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/math/Euler.h"
#include "engine/math/Mathf.h"
#include "tests/engine/math/MathExpect.h"

namespace spokes {
namespace {
using testing::SameRotation;
using testing::VecNear;

// Parameters outside 0 to 1 must give the nearer end: 2 gives b and -1 gives a, not a turn carried
// on past them.
TEST(Quat, LerpClampsItsParameter) {
  const Quaternion a = Euler(0, 10, 0), b = Euler(30, 80, 0);
  EXPECT_THAT(Quat::Lerp(a, b, 2), SameRotation(b, 1e-3f));
  EXPECT_THAT(Quat::Lerp(a, b, -1), SameRotation(a, 1e-3f));
  EXPECT_THAT(Quat::Slerp(a, b, 2), SameRotation(b, 1e-3f));
  EXPECT_THAT(Quat::Slerp(a, b, -1), SameRotation(a, 1e-3f));
  // A plain weighted sum of two different unit quaternions is shorter than 1, so Lerp has to
  // rescale its result.
  EXPECT_NEAR(glm::length(Quat::Lerp(a, b, 0.5f)), 1.0f, 1e-6f);
}

// A quaternion and its negation describe the same rotation, so blending must first pick the sign
// nearer to the start. Without that, the second case would end up at 225 degrees instead of 45.
TEST(Quat, InterpolationTakesTheShortWayRound) {
  struct Case {
    const char* what;
    Quaternion a, b, halfway;
  };
  const Case cases[] = {
      {"heading 10 to 350 passes through 0", Euler(0, 10, 0), Euler(0, 350, 0), kIdentity},
      {"the negated form of a rotation", kIdentity, -Euler(0, 90, 0), Euler(0, 45, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(Quat::Lerp(c.a, c.b, 0.5f), SameRotation(c.halfway, 1e-3f));
    EXPECT_THAT(Quat::Slerp(c.a, c.b, 0.5f), SameRotation(c.halfway, 1e-3f));
  }
}

TEST(Quat, SlerpTurnsAtAnEvenRate) {
  // A quarter of 90 degrees is 22.5. Lerp at 0.25 gives about 21.6, so the 0.5 degree bound below
  // tells the two methods apart.
  const Quaternion quarter = Euler(0, 90, 0);
  EXPECT_THAT(Quat::Slerp(kIdentity, quarter, 0.25f), SameRotation(Euler(0, 22.5f, 0), 1e-3f));
  // The normalised blend runs ahead in the middle and behind at the ends, so it is not the same.
  EXPECT_GT(Quat::Angle(Quat::Lerp(kIdentity, quarter, 0.25f), Euler(0, 22.5f, 0)), 0.5f);
}

TEST(Quat, LookRotationPointsZAlongForwardWithYUp) {
  struct Case {
    const char* what;
    Vector3 forward, up;
    Quaternion want;
  };
  // Forward wins over up: with up {1, 1, 1} only its part at right angles to forward, {1, 1, 0},
  // counts, which gives the 45 degree roll. Forward may have any length, and a zero forward gives
  // the identity.
  const Case cases[] = {
      {"straight ahead", Vec3::forward, Vec3::up, kIdentity},
      {"a longer vector", {0, 0, 5}, Vec3::up, kIdentity},
      {"to the right", Vec3::right, Vec3::up, Euler(0, 90, 0)},
      {"behind", Vec3::back, Vec3::up, Euler(0, 180, 0)},
      {"to the left", Vec3::left, Vec3::up, Euler(0, 270, 0)},
      {"ahead and down", {0, -1, 1}, Vec3::up, Euler(45, 0, 0)},
      {"ahead, right and up", {1, 1, 1}, Vec3::up, Euler(-35.26439f, 45, 0)},
      {"ahead with up leaning right", Vec3::forward, Vec3::right, Euler(0, 0, -90)},
      {"an up that is not at right angles", Vec3::forward, {1, 1, 1}, Euler(0, 0, -45)},
      {"forward along up falls back to the plain turn", Vec3::up, Vec3::up, Euler(-90, 0, 0)},
      {"zero forward", Vec3::zero, Vec3::up, kIdentity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(Quat::LookRotation(c.forward, c.up), SameRotation(c.want, 1e-3f));
  }
}

TEST(Quat, FromToRotationTakesTheSmallestTurn) {
  struct Case {
    Vector3 from, to;
  };
  // The opposite pairs have no single turning axis, so the checks below accept whichever axis is
  // chosen.
  const Case cases[] = {
      {Vec3::forward, Vec3::right}, {{0, 0, 3}, {0, -2, 2}},   {Vec3::up, {0.1f, 0.9f, 0.2f}},
      {Vec3::forward, Vec3::back},  {Vec3::right, Vec3::left}, {{1, 2, 3}, {-1, -2, -3}},
      {{1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "from (" << c.from.x << ", " << c.from.y << ", " << c.from.z << ") to ("
                 << c.to.x << ", " << c.to.y << ", " << c.to.z << ")");
    const Quaternion q = Quat::FromToRotation(c.from, c.to);
    EXPECT_THAT(q * glm::normalize(c.from), VecNear(glm::normalize(c.to), 1e-5f));
    // Reaching the target is not enough: an added twist about it would still pass the check above,
    // but would make the whole turn larger than the angle between the vectors.
    EXPECT_NEAR(Quat::Angle(kIdentity, q), Mathf::Angle(c.from, c.to), 1e-2f);
  }
  EXPECT_THAT(Quat::FromToRotation(Vec3::zero, Vec3::up), SameRotation(kIdentity, 0.0f));
}

TEST(Quat, AngleBetweenOrientations) {
  EXPECT_NEAR(Quat::Angle(Euler(0, 10, 0), Euler(0, 350, 0)), 20, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Euler(30, 0, 0), -Euler(30, 0, 0)), 0, 1e-3f);
  EXPECT_NEAR(Quat::Angle(kIdentity, Euler(0, 0, 180)), 180, 1e-3f);
  // The cosine of half this angle rounds to 1 in a float, so an angle taken from that alone would
  // come out as 0 and fail.
  EXPECT_NEAR(Quat::Angle(kIdentity, Euler(0.01f, 0, 0)), 0.01f, 1e-4f);
}

TEST(Quat, RotateTowardsStepsAndStops) {
  const Quaternion target = Euler(0, 90, 0);
  EXPECT_THAT(Quat::RotateTowards(kIdentity, target, 30), SameRotation(Euler(0, 30, 0), 1e-3f));
  // A step of 120 is more than the 90 degrees left, so the result must be the target itself, hence
  // the zero tolerance.
  EXPECT_THAT(Quat::RotateTowards(kIdentity, target, 120), SameRotation(target, 0.0f));
  // No angle is left here, so a fraction worked out as step over angle would divide by zero.
  EXPECT_THAT(Quat::RotateTowards(target, target, 5), SameRotation(target, 0.0f));
}

TEST(Quat, InverseAndNormalize) {
  const Quaternion q = Euler(20, -70, 35);
  EXPECT_THAT(q * Quat::Inverse(q), SameRotation(kIdentity, 1e-3f));
  EXPECT_THAT(Quat::Inverse(q) * (q * Vector3{1, 2, 3}), VecNear(Vector3{1, 2, 3}, 1e-5f));
  EXPECT_NEAR(glm::length(Quat::Normalize(q * 3.0f)), 1.0f, 1e-6f);
  // A zero quaternion has no length to divide by, so the identity stands in for it.
  EXPECT_THAT(Quat::Normalize(Quaternion(0, 0, 0, 0)), SameRotation(kIdentity, 0.0f));
}

}  // namespace
}  // namespace spokes
