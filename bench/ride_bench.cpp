// Frame time of the test ride that `./play` opens, at 1280x720 and medium quality, on the
// machine's GL driver (Mesa's llvmpipe without a GPU; SDL's offscreen driver without a display).
// The bicycle rides forward and turns while frames are measured; the counters split each frame
// into simulation (input, physics, updates, UI) and drawing (gather, GL, present).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "engine/runtime/GameSystems.h"
#include "gameplay/TestRide.h"

using namespace spokes;

namespace {

void BM_TestRideFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
  PlayerPrefs::OpenInMemory();
  Engine engine;
  engine.AddSystem(std::make_unique<InputSystem>());
  WindowOptions window;
  window.vsync = false;
  window.quality = static_cast<int>(state.range(0));
  std::string error;
  auto backend = CreateWindowedBackend(engine, window, error);
  if (!backend) {
    state.SkipWithError(error.c_str());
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
  double drawTotal = 0, frameTotal = 0;
  int frames = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    frameTotal += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    drawTotal += render ? render->lastDrawMilliseconds() : 0;
    ++frames;
  }
  state.counters["fps"] = frames / (frameTotal / 1000.0);
  state.counters["draw_ms"] = drawTotal / frames;
  state.counters["sim_ms"] = (frameTotal - drawTotal) / frames;
  PlayerPrefs::Close();
}
BENCHMARK(BM_TestRideFrame)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
