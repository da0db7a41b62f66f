/*
 * Stateless arithmetic for one step at a time: whatever must last between steps, such as the crank
 * angle, the impact count or the previous wheel pitch, is held by the caller and passed back in.
 */
#include "riding/BicycleRules.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace spokes {

float PedalCrank(float crankSpeed, float accelerationAxis, float wheelPitchNow,
                 float wheelPitchLast, float pedalingSpeed) {
  // DeltaAngle takes the short way round, so a wheel going from 359 to 1 degree counts as 2
  // degrees, not 358.
  float turned = std::fabs(Mathf::DeltaAngle(wheelPitchNow, wheelPitchLast) * pedalingSpeed);
  return std::fmod(crankSpeed + std::sqrt(accelerationAxis * turned), 360.0f);
}

float ReturnCrank(float crankSpeed, float restingCrank, float dt) {
  float whole = std::floor(crankSpeed);
  // Comparing whole degrees stops the crank hunting around its rest: with a rest of 10, 12.3 drops
  // to 6.3 and then eases up, while 10.7 stays put.
  if (whole > restingCrank) return crankSpeed - 6.0f;
  if (whole < restingCrank) return Mathf::Lerp(crankSpeed, restingCrank, dt * 10.0f);
  return crankSpeed;
}

PedalPositions PedalLocalPositions(float crankSpeed, float crankRadius, const Vector3& lPedalOffset,
                                   const Vector3& rPedalOffset) {
  float right = crankSpeed * Mathf::kDeg2Rad;
  float left = (crankSpeed + 180.0f) * Mathf::kDeg2Rad;
  return {lPedalOffset + Vector3(0, std::cos(left) * crankRadius, std::sin(left) * crankRadius),
          rPedalOffset + Vector3(0, std::cos(right) * crankRadius, std::sin(right) * crankRadius)};
}

float SwayRatio(float reference, float speed) {
  // Tested before the division, so a zero speed never divides, and a negative one also gives 1.5.
  if (speed <= 0.0f) return 1.5f;
  return std::clamp(reference / speed, 1.0f, 1.5f);
}

int NextImpactFrames(int impactFrames, float decelerationY, float lastDecelerationY) {
  // The cap of 15 makes 30 last a single step: the next gives clamp(29, 0, 15) = 15, then 14 and
  // so on down to 0.
  int next = std::clamp(impactFrames - 1, 0, 15);
  if (decelerationY > 200.0f && lastDecelerationY < -1.0f) next = 30;
  return next;
}

std::optional<Vector3> SuspensionSpringScale(const Vector3& initialSpringScale, float armPitch) {
  if (!(armPitch > 0.0f && armPitch < 20.0f)) return std::nullopt;
  // A pitch of 5 degrees takes 0.25 off the initial y scale.
  float squash = Mathf::Clamp01(armPitch / 20.0f);
  return Vector3(initialSpringScale.x, initialSpringScale.y - squash, initialSpringScale.z);
}

}  // namespace spokes
