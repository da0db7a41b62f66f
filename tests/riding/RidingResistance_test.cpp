/*
 * Checks two force calculations against hand-worked numbers: rolling resistance, which acts along
 * the bicycle's forward axis and needs ground contact, and air drag, which acts against the whole
 * velocity. Both are called statically with plain values, so no engine or scene is set up.
 */
#include "riding/RidingResistance.h"

#include <gtest/gtest.h>

namespace spokes {
namespace {

constexpr float kDt = 0.02f;
const Vector3 kForward{0, 0, 1};

TEST(RidingResistance, RollingTakesTheWeightTimesTheCoefficientButNeverPushesBackward) {
  struct Case {
    const char* what;
    Vector3 velocity;
    bool onGround;
    float expectedZ;  // force along forward, newtons, for 0.01 on 20 kg
  };
  const Case cases[] = {
      {"rolling forward", {0, 0, 10}, true, -0.01f * 20 * 9.81f},
      {"rolling backward", {0, 0, -3}, true, 0.01f * 20 * 9.81f},
      // 1 mm/s forward: just the force that stops it within the step, not the full 1.96 N.
      {"all but stopped", {0, 0, 0.001f}, true, -20 * 0.001f / kDt},
      {"standing", {0, 0, 0}, true, 0},
      {"sliding sideways only", {4, 0, 0}, true, 0},
      {"in the air", {0, -2, 10}, false, 0},
  };
  for (const Case& c : cases) {
    const Vector3 f =
        RidingResistance::RollingForce(0.01f, 20, c.velocity, kForward, c.onGround, kDt);
    EXPECT_NEAR(f.z, c.expectedZ, 1e-4f) << c.what;
    EXPECT_EQ(f.x, 0) << c.what;
    EXPECT_EQ(f.y, 0) << c.what;
  }
}

TEST(RidingResistance, TheAirPushesAgainstTheMotionWithTheSquareOfTheSpeed) {
  const Vector3 slow = RidingResistance::AirForce(1.2f, 0.05f, {0, 0, 5});
  const Vector3 fast = RidingResistance::AirForce(1.2f, 0.05f, {0, 0, 10});
  EXPECT_NEAR(slow.z, -0.5f * 1.2f * 0.05f * 25, 1e-5f);
  EXPECT_NEAR(fast.z / slow.z, 4, 1e-4f);
  // The vector (3, -4, 0) has length 5, so its drag must equal the 5 m/s case, 0.75 N; the
  // negative dot product then shows that it opposes the motion.
  const Vector3 diagonal = RidingResistance::AirForce(1.2f, 0.05f, {3, -4, 0});
  EXPECT_NEAR(glm::length(diagonal), 0.5f * 1.2f * 0.05f * 25, 1e-5f);
  EXPECT_LT(glm::dot(diagonal, Vector3(3, -4, 0)), 0);
  // Compared exactly: normalising a zero velocity would give NaN, which equals nothing and fails
  // here.
  EXPECT_EQ(RidingResistance::AirForce(1.2f, 0.05f, {0, 0, 0}), Vector3(0));
}

}  // namespace
}  // namespace spokes
