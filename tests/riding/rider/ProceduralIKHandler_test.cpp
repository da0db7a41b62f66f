// The rider's procedural posture: where it puts the hip, chest and head targets for a given
// bicycle state.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Euler.h"
#include "engine/math/Quat.h"
#include "tests/riding/rider/RiderRig.h"

namespace spokes {
namespace {

// Noise, pedalling sway and damping off, so each case shows one term of the posture.
class Posture : public test::RiderRig {
 protected:
  // One frame is run after the switches are set, so the targets already hold a pose free of noise
  // and sway.
  Posture() {
    posture->noiseProperties.useNoise = false;
    bike->oscillationAmount = 0;
    Frames(1);
  }
  // Gives the shift from the rest offset in the parent's axes, so the bicycle's own place and
  // rotation do not enter into it.
  Vector3 Moved(const Ref<Transform>& target, const Vector3& rest) const {
    return target->localPosition() - rest;
  }
};

TEST_F(Posture, TheHeadLooksHigherStandingStillThanAtFullSwayBuildUp) {
  struct Case {
    float pickUpSpeed, rise;
  } cases[] = {{0.1f, 0.85f}, {1.0f, -0.5f}};
  for (const Case& c : cases) {
    bike->pickUpSpeed = c.pickUpSpeed;
    Frames(1);
    EXPECT_NEAR(Moved(posture->headIKTarget, posture->headOffset).y, c.rise, 1e-4f)
        << "pickUpSpeed " << c.pickUpSpeed;
  }
}

TEST_F(Posture, ARollOfThirtyDegreesShiftsChestAndHipSidewaysAndTheShiftFadesInTheAir) {
  bike->transform()->SetRotation(Euler(0, 0, 30));
  Frames(240);  // stuntModeBody settles at 1 on the ground
  // The tangent of 30 degrees is 0.577, and times 1.2 that is 0.69, which is then scaled by
  // centered.
  const float shift = std::tan(30 * 0.0174533f) * 1.2f * posture->centered;
  EXPECT_NEAR(shift / posture->centered, 0.69f, 0.005f);
  EXPECT_NEAR(Moved(posture->chestIKTarget, posture->chestOffset).x, shift, 1e-4f);
  EXPECT_NEAR(Moved(posture->hipIKTarget, posture->hipOffset).x, shift, 1e-4f);

  bike->isAirborne = true;
  Frames(30);
  const float fading = Moved(posture->chestIKTarget, posture->chestOffset).x;
  // The roll has not changed, so the shift fades only through the factor stuntModeBody.
  EXPECT_NEAR(fading, shift * posture->stuntModeBody, 1e-4f);
  EXPECT_LT(posture->stuntModeBody, 0.15f);
}

TEST_F(Posture, ANoseUpPitchOfEightyFiveDegreesClampsTheForwardShift) {
  bike->transform()->SetRotation(Euler(-85, 0, 0));
  Frames(1);
  // Unclamped, the tangent of 85 degrees times 0.1 would be about 1.14, so the value stops at -1.
  // At 20 degrees nose down it is about 0.036, well inside the limit.
  EXPECT_FLOAT_EQ(posture->distanceToAlignmentX, -1);
  bike->transform()->SetRotation(Euler(20, 0, 0));
  Frames(1);
  EXPECT_NEAR(posture->distanceToAlignmentX, std::tan(20 * 0.0174533f) * 0.1f, 1e-5f);
}

TEST_F(Posture, InALongFlightChestAndHipHoldTheirRotationAndBlendBackAfterLanding) {
  bike->isAirborne = true;
  Frames(30);
  // Above 1 the targets hold their rotation, so the rotations stored below are the held ones.
  ASSERT_GT(posture->stuntModeRotation, 1);
  const Quaternion chest = posture->chestIKTarget->rotation();
  const Quaternion hip = posture->hipIKTarget->rotation();
  bike->turnLeanAmount = 25;  // would roll both targets on the ground
  Frames(20);
  EXPECT_NEAR(Quat::Angle(posture->chestIKTarget->rotation(), chest), 0, 0.01f);
  EXPECT_NEAR(Quat::Angle(posture->hipIKTarget->rotation(), hip), 0, 0.01f);

  bike->isAirborne = false;
  // The weight has to sink back below 1 before blending starts, so three frames on the ground are
  // not enough to release the hold.
  Frames(3);
  EXPECT_GT(posture->stuntModeRotation, 1) << "still holding just after touching down";
  EXPECT_NEAR(Quat::Angle(posture->chestIKTarget->rotation(), chest), 0, 0.01f);
  Frames(60);
  EXPECT_LT(posture->stuntModeRotation, 0.1f);
  EXPECT_NEAR(EulerAngles(posture->chestIKTarget->rotation()).z, 25, 2) << "rolled with the lean";
  EXPECT_NEAR(EulerAngles(posture->hipIKTarget->rotation()).z, 25, 2);
}

TEST_F(Posture, AHopReleaseRaisesTheCounterweightForAboutASeventhOfASecondThenLetsItSink) {
  bike->bunnyHopInputState = -1;
  Frames(1);
  EXPECT_EQ(posture->delayBunnyHopCounterWeight, 1);
  // The release lasts a single frame; from here on only the delay weight keeps the counterweight
  // rising.
  bike->bunnyHopInputState = 0;
  double peakAt = -1, emptyAt = -1, time = 0;
  float last = posture->bunnyHopCounterWeight;
  for (int i = 0; i < 120 && emptyAt < 0; ++i) {
    Frames(1);
    time += 1.0 / 60;
    const float w = posture->bunnyHopCounterWeight;
    // The peak is noticed on the first falling frame, one frame late, which the tolerance of 0.04
    // s covers. If the weight never falls, peakAt stays at -1 and the check below fails.
    if (peakAt < 0 && w < last) peakAt = time;
    if (peakAt >= 0 && w == 0) emptyAt = time;
    last = w;
  }
  EXPECT_NEAR(peakAt, 1.0 / 7, 0.04) << "rises while the delay weight lasts";
  // Sinking for 1 / 1.2, about 0.83 s, means that the counterweight peaked at about 1.
  EXPECT_NEAR(emptyAt - peakAt, 1 / 1.2, 0.05) << "sinks at 1.2 per second";
}

TEST_F(Posture, ConstraintWeightsFollowSwayBuildUpAndSpeedWithinTheirRanges) {
  bike->pickUpSpeed = 1;
  Roll(0);
  Frames(1);
  EXPECT_FLOAT_EQ(anim->chestIK->weight(), posture->chestIKRange.y);
  EXPECT_FLOAT_EQ(anim->hipIK->weight(), posture->hipIKRange.y);
  EXPECT_FLOAT_EQ(anim->headIK->weight(), posture->headIKRange.x) << "standing still";
  // With a range this wide the blended value can leave 0..1, so a weight of exactly 1 at speed 4
  // shows the clamp.
  posture->headIKRange = {-3, 7};  // the weight itself never leaves 0..1
  Roll(4);
  Frames(1);
  EXPECT_FLOAT_EQ(anim->headIK->weight(), 1);
}

TEST_F(Posture, NoseUpRidingRaisesTheHipBobUpToHalfAgainAndNoseDownLeavesIt) {
  const float start = posture->initialHipVerticalOscillation;
  // The rise is one unit per degree, capped at half the start value. With a start of 8 the cap
  // would be 12, and the 5 degree case could not reach 13.
  ASSERT_GT(start, 10) << "the cases below assume a start value above 10";
  struct Case {
    // With a start of 20, a pitch of -5 gives 25, -80 is capped at 30, and 10 leaves 20.
    float pitch, expected;
  } cases[] = {{-5, start + 5}, {-80, 1.5f * start}, {10, start}};
  for (const Case& c : cases) {
    bike->transform()->SetRotation(Euler(c.pitch, 0, 0));
    Frames(1);
    EXPECT_NEAR(posture->hipVerticalOscillation, c.expected, 1e-3f) << "pitch " << c.pitch;
  }
}

}  // namespace
}  // namespace spokes
