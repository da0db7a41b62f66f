#pragma once
// The bicycle's small numeric rules, kept apart from the components so that each can be checked
// with plain numbers: the crank and pedals, the pedalling sway, hard-landing detection and the
// rear suspension spring's squash.
#include <optional>

#include "engine/math/MathTypes.h"

namespace spokes {

// Crank angle after a pedalling step: it advances by the square root of how far the rear wheel
// turned (scaled by the pedalling speed and the acceleration input), wrapped into 0..360.
float PedalCrank(float crankSpeed, float accelerationAxis, float wheelPitchNow,
                 float wheelPitchLast, float pedalingSpeed);

// Crank angle after a step without pedalling: it winds back 6 degrees a step while above its
// resting angle and eases up toward it (parameter dt * 10) while below.
float ReturnCrank(float crankSpeed, float restingCrank, float dt);

struct PedalPositions {
  Vector3 left;
  Vector3 right;
};

// Local pedal positions on a crank turned to `crankSpeed` degrees; the left pedal is opposite.
PedalPositions PedalLocalPositions(float crankSpeed, float crankRadius, const Vector3& lPedalOffset,
                                   const Vector3& rPedalOffset);

// clamp(reference / speed, 1, 1.5), with standing still (speed 0) giving 1.5.
float SwayRatio(float reference, float speed);

// Steps left in a hard impact after this step, from the front wheel's vertical acceleration now
// and at the step before. One detection keeps the count above zero for 16 steps.
int NextImpactFrames(int impactFrames, float decelerationY, float lastDecelerationY);

// Rear spring scale for a swing-arm pitch (x Euler angle, 0..360). Only pitches strictly between
// 0 and 20 degrees squash the spring; any other pitch leaves it as it was (nullopt).
std::optional<Vector3> SuspensionSpringScale(const Vector3& initialSpringScale, float armPitch);

}  // namespace spokes
