// The computer riders' bicycles (MotorbikePhysics on ray-cast wheels) against the player's.
//
// BM_EightMotorbikesAndThePlayer: simulated seconds of eight AI bicycles and one player's bicycle
// riding and turning on the flat track, headless, one core; "realtime_x" is how many times
// faster than real time it runs.
// BM_ClassComparison/N: bicycle class N, the player's bicycle and its AI twin ridden the same way
// at full throttle: top speed on the flat (m/s), time from standstill to 95 % of it (s), stopping
// distance from top speed at full brake (m), and the highest point above the ground after the
// 2 m ramp of the ramp track (m).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/scene/Content.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "riding/RideSimulation.h"
#include "riding/motorbike/MotorbikePhysics.h"

using namespace spokes;

namespace {

void UseSourceContent() {
  Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
}

MotorbikePhysics* SpawnAi(int index, const Vector3& offset) {
  GameObject* original = Resources::Load("AI/Bicycle" + std::to_string(index));
  Transform* start = GameObject::Find("Start")->transform();
  GameObject* copy =
      original ? Instantiate(original, start->TransformPoint(offset), start->rotation()) : nullptr;
  return copy ? copy->GetComponent<MotorbikePhysics>() : nullptr;
}

void BM_EightMotorbikesAndThePlayer(benchmark::State& state) {
  UseSourceContent();
  RideSimulation ride;
  std::string error;
  auto script = RideScript::Parse("0:forward;3:forward+right;6:forward+left", error);
  if (!ride.LoadTrack("TrackFlat", error) || !script || !ride.AddRider(1, *script, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<MotorbikePhysics*> bikes;
  for (int i = 0; i < 8; ++i) {
    MotorbikePhysics* bike = SpawnAi(i % 4, {(i % 4 - 1.5f) * 3.0f, 0, -4.0f * (1 + i / 4)});
    if (!bike) {
      state.SkipWithError("no AI bicycle");
      return;
    }
    bike->throttleInput = 1;
    bikes.push_back(bike);
  }
  ride.RunSeconds(1);
  double simulated = 0, spent = 0;
  int frame = 0;
  for (auto _ : state) {
    const float steer = (frame++ / 120) % 2 ? 0.5f : -0.5f;
    for (MotorbikePhysics* bike : bikes) bike->steerInput = steer;
    const auto t0 = std::chrono::steady_clock::now();
    ride.Frame();
    spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    simulated += RideSimulation::kFrameDuration;
  }
  state.counters["realtime_x"] = simulated / spent;
}
BENCHMARK(BM_EightMotorbikesAndThePlayer)->Unit(benchmark::kMicrosecond);

struct Run {
  float top = 0, toTop = 0, stop = 0, jump = 0;
};

// Drives one vehicle through the three trials. `throttle`/`brake` set its inputs, `speed` and
// `height` read it back.
template <class Make>
Run Trials(Make&& make) {
  Run run;
  for (const char* track : {"TrackFlat", "TrackRamp"}) {
    RideSimulation ride;
    std::string error;
    if (!ride.LoadTrack(track, error)) return run;
    auto vehicle = make(ride);
    if (!vehicle.ok) return run;
    vehicle.Throttle(1);
    const bool flat = std::string(track) == "TrackFlat";
    float best = 0, reached = -1, highest = 0;
    for (int f = 0; f < 60 * 8; ++f) {
      ride.Frame();
      const float v = vehicle.Speed();
      best = std::max(best, v);
      if (flat && reached < 0 && v >= 0.95f * vehicle.Top())
        reached = static_cast<float>(ride.time());
      highest = std::max(highest, vehicle.Height());
    }
    if (flat) {
      run.top = best;
      run.toTop = reached;
      vehicle.Throttle(0);
      vehicle.Brake(1);
      const float from = vehicle.Z();
      for (int f = 0; f < 60 * 5 && vehicle.Speed() > 0.1f; ++f) ride.Frame();
      run.stop = vehicle.Z() - from;
    } else {
      run.jump = highest;
    }
  }
  return run;
}

struct PlayerBicycle {
  bool ok = false;
  BicycleController* bike = nullptr;
  RideSimulation* ride = nullptr;
  void Throttle(float t) { Press(kRideForward, t > 0); }
  void Brake(float b) { Press(kRideBackward, b > 0); }
  void Press(RideButton which, bool down) {
    PointerEventData touch;
    touch.pointerId = static_cast<int>(which);
    if (down)
      ride->button(0, which).OnPointerDown(touch);
    else
      ride->button(0, which).OnPointerUp(touch);
  }
  float Speed() const {
    return bike->transform()->InverseTransformDirection(bike->rb->velocity()).z;
  }
  float Top() const { return bike->topSpeed; }
  float Height() const { return bike->transform()->position().y; }
  float Z() const { return bike->transform()->position().z; }
};

struct AiBicycle {
  bool ok = false;
  MotorbikePhysics* bike = nullptr;
  void Throttle(float t) { bike->throttleInput = t; }
  void Brake(float b) { bike->brakeInput = b; }
  float Speed() const { return bike->forwardSpeed(); }
  float Top() const { return bike->topSpeed; }
  float Height() const { return bike->transform()->position().y; }
  float Z() const { return bike->transform()->position().z; }
};

void BM_ClassComparison(benchmark::State& state) {
  UseSourceContent();
  const int index = static_cast<int>(state.range(0));
  Run player, ai;
  for (auto _ : state) {
    player = Trials([&](RideSimulation& ride) {
      PlayerBicycle p;
      std::string error;
      p.ride = &ride;
      p.bike = ride.AddRider(index, RideScript{}, error);
      p.ok = p.bike != nullptr;
      return p;
    });
    ai = Trials([&](RideSimulation&) {
      AiBicycle a;
      a.bike = SpawnAi(index, {0, 0, 0});
      a.ok = a.bike != nullptr;
      return a;
    });
  }
  state.counters["bicycle_top"] = player.top;
  state.counters["ai_top"] = ai.top;
  state.counters["bicycle_0_to_top"] = player.toTop;
  state.counters["ai_0_to_top"] = ai.toTop;
  state.counters["bicycle_stop_m"] = player.stop;
  state.counters["ai_stop_m"] = ai.stop;
  state.counters["bicycle_jump_m"] = player.jump;
  state.counters["ai_jump_m"] = ai.jump;
}
BENCHMARK(BM_ClassComparison)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
