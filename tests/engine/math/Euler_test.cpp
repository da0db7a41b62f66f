/*
 * Pins down the angle convention in degrees, in both directions: from angles to a rotation, and
 * from a rotation back to angles. Known turns of the axis vectors fix the signs and the order,
 * then read-back tests check the range of the angles and the rotation they rebuild. Different
 * angles can describe one rotation, so several tests compare the rotations as well as, or instead
 * of, the angles.
 */
#include "engine/math/Euler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/math/MathExpect.h"

namespace spokes {
namespace {
using testing::SameRotation;
using testing::VecNear;

struct AxisCase {
  const char* what;
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

TEST(Euler, RotatesVectorsTheGameWay) {
  const AxisCase cases[] = {
      {"positive y turns right", {0, 90, 0}, Vec3::forward, Vec3::right},
      {"negative y turns left", {0, -90, 0}, Vec3::forward, Vec3::left},
      {"positive x tilts forward down", {90, 0, 0}, Vec3::forward, Vec3::down},
      {"positive z rolls right up", {0, 0, 90}, Vec3::right, Vec3::up},
      {"positive z rolls up to the left", {0, 0, 90}, Vec3::up, Vec3::left},
      // The order z, then x, then y: each of these lands elsewhere under any other order.
      {"x before y", {90, 90, 0}, Vec3::forward, Vec3::down},
      {"z before y", {0, 90, 90}, Vec3::up, Vec3::forward},
      {"z before x", {90, 0, 90}, Vec3::right, Vec3::forward},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT(Euler(c.euler) * c.input, VecNear(c.expected, 1e-6f));
  }
}

struct ReadBackCase {
  Vector3 euler;
  Vector3 expected;
};

TEST(Euler, AnglesReadBackIn0To360) {
  const ReadBackCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 45, 60}, {30, 45, 60}},
      {{-10, 370, 5}, {350, 10, 5}},
      {{-30, -45, -60}, {330, 315, 300}},
      {{0, 360, 0}, {0, 0, 0}},
      {{0, -0.0001f, 0}, {0, 359.9999f, 0}},
      // Pitch beyond 90 is read back as the equivalent with heading and roll turned half round.
      {{180, 0, 0}, {0, 180, 180}},
      {{120, 10, 0}, {60, 190, 180}},
  };
  for (const ReadBackCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
    // Compares plain numbers, so a result just under 360 would fail where 0 is expected, although
    // the two are nearly the same angle.
    EXPECT_THAT(EulerAngles(Euler(c.euler)), VecNear(c.expected, 2e-3f));
  }
}

TEST(Euler, ReadBackRebuildsTheSameRotationOverAGrid) {
  // The pitch step of 22.5 lands exactly on -90 and 90, so the grid includes gimbal lock.
  for (float x = -180; x <= 180; x += 22.5f) {
    for (float y = -180; y <= 180; y += 45) {
      for (float z = -180; z <= 180; z += 45) {
        const Quaternion q = Euler(x, y, z);
        const Vector3 e = EulerAngles(q);
        SCOPED_TRACE(::testing::Message() << "Euler(" << x << ", " << y << ", " << z << ")");
        for (int i = 0; i < 3; ++i) {
          EXPECT_GE(e[i], 0.0f);
          EXPECT_LT(e[i], 360.0f);
        }
        // The angles themselves may differ from x, y and z, for instance when the pitch lies
        // beyond 90, so only the rebuilt rotation is compared.
        EXPECT_THAT(Euler(e), SameRotation(q, 0.01f));
      }
    }
  }
}

// At a pitch of 90 or -90 only one combination of heading and roll can be recovered. Roll reads as
// 0 and the heading takes the rest: 30 - 20 = 10 looking down, 30 + 20 = 50 looking up.
TEST(Euler, GimbalLockPutsTheWholeTurnIntoTheHeading) {
  const ReadBackCase cases[] = {
      {{90, 30, 0}, {90, 30, 0}},
      {{90, 30, 20}, {90, 10, 0}},    // looking straight down, y and z turn about the same line
      {{-90, 30, 20}, {270, 50, 0}},  // looking straight up they add
  };
  for (const ReadBackCase& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")");
    const Vector3 e = EulerAngles(Euler(c.euler));
    EXPECT_THAT(e, VecNear(c.expected, 0.05f));
    EXPECT_THAT(Euler(e), SameRotation(Euler(c.euler), 0.01f));
  }
}

TEST(Euler, NearGimbalLockKeepsPitchAndRotationPrecise) {
  // Close to 90 degrees the sine of the pitch hardly changes, so an arcsine alone would lose the
  // precision demanded here.
  for (float x : {89.9f, 89.99f, 89.999f, -89.9f, -89.99f, -89.999f}) {
    const Quaternion q = Euler(x, 30, 20);
    const Vector3 e = EulerAngles(q);
    SCOPED_TRACE(x);
    // Negative pitches read back from the top of the range: -89.9 becomes 270.1.
    EXPECT_NEAR(e.x, x < 0 ? 360 + x : x, 1e-3f);
    EXPECT_THAT(Euler(e), SameRotation(q, 0.06f));
  }
}

TEST(Euler, AngleAxisNormalisesItsAxis) {
  EXPECT_THAT(AngleAxis(90, {0, 5, 0}), SameRotation(Euler(0, 90, 0), 1e-4f));
  // A zero axis has no direction to normalise; the result must be no turn rather than NaN.
  EXPECT_THAT(AngleAxis(90, Vec3::zero), SameRotation(kIdentity, 0.0f));
}

}  // namespace
}  // namespace spokes
