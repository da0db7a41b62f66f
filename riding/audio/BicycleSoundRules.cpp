/*
 * Turns one snapshot of the ride into target volumes and pitches without keeping state, so the
 * same input gives the same mix. A loop whose condition fails stays at the LoopSound default,
 * volume 0. Pedalling and braking need ground contact and opposite signs of drive, so they exclude
 * each other, while wind depends on speed alone.
 */
#include "riding/audio/BicycleSoundRules.h"

#include <algorithm>
#include <cmath>

namespace spokes {
namespace {

// std::clamp would pass NaN through; here NaN and both infinities become 0, so a bad value mutes a
// sound.
float Clamp01(float v) {
  return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

// 0..1 as `value` goes from `from` to `to`.
float Ramp(float value, float from, float to) {
  return to > from ? Clamp01((value - from) / (to - from)) : (value >= to ? 1.f : 0.f);
}

}  // namespace

RideSoundMix MixRideSounds(const RideSoundState& s, const RideSoundTuning& t) {
  RideSoundMix mix;
  const float speed = std::isfinite(s.speed) ? std::max(0.f, s.speed) : 0.f;
  const bool rolling = speed > kStillSpeed;
  const bool pedalling = s.drive > 0 && s.onGround;
  const bool braking = s.drive < 0 && s.onGround && s.forwardSpeed > kStillSpeed;

  if (s.onGround && rolling) {
    // The square root lifts low speeds: a quarter of the way up the ramp already gives half
    // volume.
    const float level = std::sqrt(Ramp(speed, kStillSpeed, t.tyreFullSpeed));
    const LoopSound tyre{t.tyreVolume * level, 0.7f + 0.6f * Ramp(speed, 0, t.tyreFullSpeed)};
    (s.onDirt ? mix.dirt : mix.road) = tyre;
  }
  // The hub ticks whenever the rear wheel turns faster than the pedals drive it: coasting on
  // the ground and every moment in the air.
  if (rolling && !pedalling) {
    mix.freewheel = {t.freewheelVolume * Ramp(speed, kStillSpeed, 3),
                     std::clamp(speed / t.freewheelSpeed, 0.4f, 2.5f)};
  }
  if (pedalling) {
    mix.pedalling = {t.pedalVolume * (0.5f + 0.5f * Ramp(speed, 0, 8)),
                     0.8f + 0.5f * Ramp(speed, 0, 10)};
  }
  if (braking) {
    const float level = Ramp(s.forwardSpeed, kStillSpeed, t.brakeFullSpeed);
    mix.brake = {t.brakeVolume * level, 0.85f + 0.3f * Ramp(s.forwardSpeed, 0, 10)};
  }
  mix.wind = {t.windVolume * Ramp(speed, t.windStartSpeed, t.windFullSpeed),
              0.8f + 0.5f * Ramp(speed, 0, t.windFullSpeed)};
  return mix;
}

float LandingVolume(float fallSpeed, const RideSoundTuning& t) {
  if (!std::isfinite(fallSpeed) || fallSpeed < t.landingMinSpeed) return 0;
  // The floor of 0.2 keeps a landing that passes the minimum audible; with the default tuning 1.5
  // / 7 is already about 0.21.
  return t.landingVolume * std::max(0.2f, Ramp(fallSpeed, 0, t.landingFullSpeed));
}

}  // namespace spokes
