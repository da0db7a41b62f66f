// The gameplay scene: the frame time of off-road level 1 at 1280x720 at low, medium and high
// quality on the machine's GL driver (Mesa's llvmpipe without a GPU; SDL's offscreen driver
// without a display),// riding forward after the objective and countdown; and the scene loader's switch, counted in
// frames after 5 s of scaled time (the loader must let the new scene in on the first frame after).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "core/GameMode.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelRun.h"
#include "gameplay/SessionScriptPlayer.h"

using namespace spokes;

namespace {

void BM_OffroadLevelFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
  PlayerPrefs::OpenInMemory();
  {
    Engine engine;
    engine.AddSystem(std::make_unique<InputSystem>());
    WindowOptions window;
    window.vsync = false;
    window.quality = static_cast<int>(state.range(0));
    std::string error;
    auto backend = CreateWindowedBackend(engine, window, error);
    if (!backend) {
      state.SkipWithError(error.c_str());
      PlayerPrefs::Close();
      return;
    }
    AddGameSystems(engine, {.waitForParsing = true});
    SceneManager::LoadScene("Splash");
    std::string scriptError;
    auto script = SessionScript::Parse("0:forward", scriptError);
    OpenGamePlay(static_cast<int>(GameMode::Offroad), 1, 0, error);
    GameObject::Create("SessionScript")->AddComponent<SessionScriptPlayer>()->script = *script;
    // Loading (5 s), the objective's OK (4 s), the countdown (8 s), then a few seconds of riding.
    for (int i = 0; i < 60 * 22; ++i) engine.Frame(1.0 / 60);
    if (!GameManager::instance || !GameManager::instance->gameplayPanel->activeSelf()) {
      state.SkipWithError("the ride did not start");
      PlayerPrefs::Close();
      return;
    }
    auto* render = engine.GetSystem<RenderSystem>();
    double drawTotal = 0, frameTotal = 0;
    int frames = 0;
    for (auto _ : state) {
      auto t0 = std::chrono::steady_clock::now();
      engine.Frame(1.0 / 60);
      frameTotal +=
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      drawTotal += render ? render->lastDrawMilliseconds() : 0;
      ++frames;
    }
    state.counters["fps"] = frames / (frameTotal / 1000.0);
    state.counters["draw_ms"] = drawTotal / frames;
    state.counters["sim_ms"] = (frameTotal - drawTotal) / frames;
  }
  PlayerPrefs::Close();
}
BENCHMARK(BM_OffroadLevelFrame)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

// Frames from the restart press until the new gameplay scene is there, against the frames that
// 5 s of scaled time take. 0 extra frames means the switch came on the first frame after 5 s.
void BM_LoaderSwitch(benchmark::State& state) {
  Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
  PlayerPrefs::OpenInMemory();
  int extra = 0;
  for (auto _ : state) {
    LevelRun run;
    std::string error;
    auto script = SessionScript::Parse("0:none", error);
    run.Open(static_cast<int>(GameMode::Stunts), 0, 0, *script, error);
    while (!GameManager::instance || !GameManager::instance->gameplayPanel->activeSelf())
      run.Frame();
    GameManager* before = GameManager::instance.get();
    const double pressed = run.gameTime();
    before->Restart();
    int frames = 0;
    while (GameManager::instance.get() == before) {
      run.Frame();
      ++frames;
    }
    const int needed = static_cast<int>(std::ceil((5.0 - 1e-9) / LevelRun::kFrameDuration));
    extra = frames - needed;
    state.counters["switch_s"] = run.gameTime() - pressed;
  }
  state.counters["frames_after_5s"] = extra;
  PlayerPrefs::Close();
}
BENCHMARK(BM_LoaderSwitch)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
