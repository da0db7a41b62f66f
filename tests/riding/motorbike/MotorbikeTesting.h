#pragma once
// Headless rides of the computer riders' bicycles on the test tracks: the engine and track of a
// RideSimulation, with AI bicycles spawned at the track's start and driven by their inputs.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Euler.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "riding/RideSimulation.h"
#include "riding/motorbike/MotorbikePhysics.h"

namespace spokes::test {

inline std::string AiBicyclePath(int index) {
  return "AI/Bicycle" + std::to_string(index);
}

class MotorbikeRide {
 public:
  ::testing::AssertionResult Load(const std::string& track) {
    std::string error;
    if (!ride.LoadTrack(track, error)) return ::testing::AssertionFailure() << error;
    start = GameObject::Find("Start")->transform();
    return ::testing::AssertionSuccess();
  }
  // An AI bicycle at the start, moved by `offset` in the start's axes; null when it cannot load.
  MotorbikePhysics* Spawn(int index, const Vector3& offset = {0, 0, 0}) {
    GameObject* original = Resources::Load(AiBicyclePath(index));
    if (!original) return nullptr;
    GameObject* copy = Instantiate(original, start->TransformPoint(offset), start->rotation());
    return copy ? copy->GetComponent<MotorbikePhysics>() : nullptr;
  }
  void Seconds(double seconds) { ride.RunSeconds(seconds); }
  template <class F>
  void Seconds(double seconds, F&& each) {
    const long frames = std::lround(seconds / RideSimulation::kFrameDuration);
    for (long i = 0; i < frames; ++i) {
      ride.Frame();
      each();
    }
  }
  double time() const { return ride.time(); }

  RideSimulation ride;
  Transform* start = nullptr;
};

// Roll in degrees, positive leaning left, from the body's up axis.
inline float RollOf(const Transform& t) {
  const Vector3 up = t.up();
  const Vector3 right = t.right();
  return std::atan2(right.y, up.y) * 57.29578f;
}

}  // namespace spokes::test
