// Frame time of the test ride that `./play` opens, at 1280x720 and medium quality, on the
// machine's GL driver (Mesa's llvmpipe without a GPU; SDL's offscreen driver without a display).
// The bicycle rides forward and turns while frames are measured; the counters split each frame
// into simulation (input, physics, updates, UI) and drawing (gather, GL, present). Two more count
// the frames that show the bicycle where the frame before did: at the pose of the last physics
// step (what drawing showed before poses were blended between steps) and as it is drawn.
#include <benchmark/benchmark.h>

#include "bench/WindowedBench.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/DrawnPoses.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/TestRide.h"
#include "riding/camera/BicycleLookup.h"

using namespace spokes;

namespace {

void BM_TestRideFrame(benchmark::State& state) {
  bench::WindowedBench bench(static_cast<int>(state.range(0)));
  Engine& engine = bench.engine;
  if (!bench.backend) {
    state.SkipWithError(bench.error.c_str());
    return;
  }
  AddGameSystems(engine, {.waitForParsing = true});
  TestRide::trackOverride = "TrackRamp";
  SceneManager::LoadScene("Splash");
  SceneManager::LoadScene("TestRide");
  Input::state().KeyDown(KeyCode::UpArrow);
  engine.RunFrames(60);  // load the track, spawn, get rolling
  Input::state().KeyDown(KeyCode::RightArrow);

  auto* render = engine.GetSystem<RenderSystem>();
  Transform* bicycle = BicycleLookup::FindBicycleRoot();
  Vector3 lastStepped{0}, lastDrawn{0};
  int steppedRepeats = 0, drawnRepeats = 0;
  double drawTotal = 0, frameTotal = 0;
  int frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    frameTotal +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    drawTotal += render ? render->lastDrawMilliseconds() : 0;
    ++frames;
    if (bicycle) {
      Vector3 drawn;
      Quaternion facing;
      DrawnPoses::Of(*bicycle, drawn, facing);
      steppedRepeats += bicycle->position() == lastStepped;
      drawnRepeats += drawn == lastDrawn;
      lastStepped = bicycle->position();
      lastDrawn = drawn;
    }
  }
  state.counters["fps"] = frames / (frameTotal / 1000.0);
  state.counters["draw_ms"] = drawTotal / frames;
  state.counters["sim_ms"] = (frameTotal - drawTotal) / frames;
  state.counters["stepped_repeats"] = static_cast<double>(steppedRepeats) / frames;
  state.counters["drawn_repeats"] = static_cast<double>(drawnRepeats) / frames;
}
BENCHMARK(BM_TestRideFrame)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
