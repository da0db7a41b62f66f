/*
 * Checks the arithmetic behind the crank, pedals, sway, landing impacts and suspension spring with
 * plain numbers, without loading a track or a bicycle. Most tests walk a table of inputs and
 * expected results. Two instead feed each result back in as the next input, because the crank
 * angle and the impact countdown are state that the caller carries from one step to the next.
 */
#include "riding/BicycleRules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace spokes {
namespace {

struct ReturnCase {
  float crank, resting, expected;
};

// Below rest a step adds the gap times dt * 10, so from 0 towards 100 it adds 100 * 0.2 = 20.
// Above rest the floor of the angle is compared, which leaves a band of less than one degree where
// the crank holds still, as at 100.5.
TEST(BicycleRules, CrankReturnsSixDegreesAStepAboveRestAndEasesUpBelowIt) {
  const ReturnCase cases[] = {
      {200.0f, 10.0f, 194.0f},  // winding back
      {11.0f, 10.0f, 5.0f},     // the last wind-back step may overshoot below rest
      {10.7f, 10.0f, 10.7f},    // floor equals rest: left alone
      {8.0f, 10.0f, 8.4f},      // below rest: eased by dt * 10 = 0.2
      {0.0f, 100.0f, 20.0f},    // resting angle in the air
      {100.5f, 100.0f, 100.5f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ReturnCrank(c.crank, c.resting, 0.02f), c.expected, 1e-4f)
        << "crank " << c.crank << " resting " << c.resting;
}

// After 31 steps the crank is at 200 - 186 = 14, still above 10, so step 32 takes it to 8.
TEST(BicycleRules, CrankReleasedAt200WindsBackThenSettlesJustBelowTen) {
  float crank = 200.0f;
  int windBackSteps = 0;
  while (std::floor(crank) > 10.0f) {
    crank = ReturnCrank(crank, 10.0f, 0.02f);
    ++windBackSteps;
  }
  EXPECT_EQ(windBackSteps, 32);
  EXPECT_FLOAT_EQ(crank, 8.0f);
  // From here each step leaves 0.8 of the gap, so the crank must climb without passing 10; passing
  // it by a full degree would start the wind-back again.
  for (int i = 0; i < 200; ++i) {
    float next = ReturnCrank(crank, 10.0f, 0.02f);
    EXPECT_GE(next, crank);
    EXPECT_LE(next, 10.0f);
    crank = next;
  }
  EXPECT_NEAR(crank, 10.0f, 1e-3f);
}

struct PedalCase {
  float crank, accel, now, last, pedalingSpeed, expected;
};

// The step is sqrt(accel * wheel turn * pedalingSpeed): 0.25 * 16 * 1 = 4 gives 2 degrees. In the
// wrapping row 358 + 10 = 368 becomes 8.
TEST(BicycleRules, PedallingAdvancesTheCrankByTheRootOfTheWheelTurn) {
  const PedalCase cases[] = {
      {0.0f, 1.0f, 10.0f, 0.0f, 4.0f, std::sqrt(40.0f)},
      {0.0f, 0.25f, 0.0f, 16.0f, 1.0f, 2.0f},    // direction of the turn does not matter
      {358.0f, 1.0f, 100.0f, 0.0f, 1.0f, 8.0f},  // wraps past 360
      {50.0f, 1.0f, 359.0f, 1.0f, 2.0f, 52.0f},  // shortest way across 0: 2 degrees
      {50.0f, 0.0f, 90.0f, 0.0f, 5.0f, 50.0f},   // no input, no turn
  };
  for (const auto& c : cases)
    EXPECT_NEAR(PedalCrank(c.crank, c.accel, c.now, c.last, c.pedalingSpeed), c.expected, 1e-4f)
        << "crank " << c.crank << " wheel " << c.last << " -> " << c.now;
}

struct PedalPositionCase {
  float crank;
  Vector3 left, right;
};

// At angle a the right pedal is at y = r cos a, z = r sin a, the left at the negated values; each
// keeps its own x offset.
TEST(BicycleRules, PedalsSitOppositeEachOtherOnTheCrankCircle) {
  const Vector3 lOffset(-0.1f, 0, 0), rOffset(0.1f, 0, 0);
  const float r = 0.17f;
  const PedalPositionCase cases[] = {
      {0.0f, {-0.1f, -r, 0}, {0.1f, r, 0}},
      {90.0f, {-0.1f, 0, -r}, {0.1f, 0, r}},
      {180.0f, {-0.1f, r, 0}, {0.1f, -r, 0}},
      {270.0f, {-0.1f, 0, r}, {0.1f, 0, -r}},
  };
  for (const auto& c : cases) {
    PedalPositions p = PedalLocalPositions(c.crank, r, lOffset, rOffset);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(p.left[i], c.left[i], 1e-5f) << "crank " << c.crank << " left axis " << i;
      EXPECT_NEAR(p.right[i], c.right[i], 1e-5f) << "crank " << c.crank << " right axis " << i;
    }
  }
}

// The ratio is reference / speed, so 12 / 10 gives 1.2 and 12 / 24 is raised to 1. Standing still
// must give 1.5, even for 0 / 0.
TEST(BicycleRules, SwayRatioClampsBetweenOneAndOneAndAHalf) {
  struct Case {
    float reference, speed, expected;
  };
  const Case cases[] = {
      {12, 0, 1.5f}, {0, 0, 1.5f}, {12, 4, 1.5f}, {12, 10, 1.2f}, {12, 12, 1}, {12, 24, 1},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(SwayRatio(c.reference, c.speed), c.expected) << c.reference << " / " << c.speed;
}

TEST(BicycleRules, ImpactNeedsASharpUpwardChangeRightAfterFalling) {
  struct Case {
    int frames;
    float decel, lastDecel;
    int expected;
  };
  const Case cases[] = {
      {0, 250, -5, 30},   // landing after a fall
      {0, 250, -1, 0},    // the step before must be below -1
      {0, 200, -5, 0},    // above 200 strictly
      {10, 250, -5, 30},  // a new impact restarts the window
      {30, 0, 0, 15},     // counting down is clamped to 15
      {1, 0, 0, 0},      {0, 0, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NextImpactFrames(c.frames, c.decel, c.lastDecel), c.expected)
        << "frames " << c.frames << " decel " << c.decel << " last " << c.lastDecel;
}

// The count runs 30, then 15 through the clamp, then down by one to 0: one step at 30 plus fifteen
// from 15 to 1.
TEST(BicycleRules, OneImpactLastsSixteenSteps) {
  int frames = NextImpactFrames(0, 500, -9.81f);
  int stepsInImpact = 0;
  while (frames > 0) {
    ++stepsInImpact;
    frames = NextImpactFrames(frames, 0, 0);
  }
  EXPECT_EQ(stepsInImpact, 16);
}

// The y scale loses pitch / 20, so 10 degrees gives 1.2 - 0.5 = 0.7. Both limits are exclusive,
// and outside them the result is empty rather than the initial scale.
TEST(BicycleRules, SpringSquashesOnlyForSwingArmPitchesBetweenZeroAndTwenty) {
  const Vector3 initial(1, 1.2f, 1);
  struct Case {
    float pitch;
    bool changes;
    float y;
  };
  const Case cases[] = {
      {10, true, 0.7f},     {19.9f, true, 1.2f - 0.995f},
      {0.5f, true, 1.175f}, {0, false, 0},
      {20, false, 0},       {25, false, 0},
      {350, false, 0},
  };
  for (const auto& c : cases) {
    auto scale = SuspensionSpringScale(initial, c.pitch);
    ASSERT_EQ(scale.has_value(), c.changes) << "pitch " << c.pitch;
    if (!scale) continue;
    EXPECT_FLOAT_EQ(scale->x, 1);
    EXPECT_NEAR(scale->y, c.y, 1e-5f) << "pitch " << c.pitch;
    EXPECT_FLOAT_EQ(scale->z, 1);
  }
}

}  // namespace
}  // namespace spokes
