#pragma once
// Helpers for the headless ride tests: start a ride, run it frame by frame, compare headings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "riding/RideSimulation.h"

namespace spokes::test {

constexpr int kRideFramesPerSecond = 60;

// Degrees folded into -180..180.
inline float Wrapped(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

// Loads `track` and adds bicycle `bicycle` driven by `script`.
inline ::testing::AssertionResult StartRide(RideSimulation& ride, const std::string& track,
                                            int bicycle, const std::string& script) {
  std::string error;
  auto parsed = RideScript::Parse(script, error);
  if (!parsed) return ::testing::AssertionFailure() << "script: " << error;
  if (!ride.LoadTrack(track, error)) return ::testing::AssertionFailure() << error;
  if (!ride.AddRider(bicycle, *parsed, error)) return ::testing::AssertionFailure() << error;
  return ::testing::AssertionSuccess();
}

// Runs `seconds` of frames, calling `each(sample)` after every frame.
template <class F>
void RideFor(RideSimulation& ride, double seconds, F&& each) {
  const int frames = static_cast<int>(std::lround(seconds * kRideFramesPerSecond));
  for (int i = 0; i < frames; ++i) {
    ride.Frame();
    each(ride.Sample());
  }
}

}  // namespace spokes::test
