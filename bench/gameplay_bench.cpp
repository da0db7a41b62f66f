// The gameplay scene: the frame time of off-road level 1 at 1280x720 at low, medium and high
// quality on the machine's GL driver (Mesa's llvmpipe without a GPU; SDL's offscreen driver
// without a display), ridden along the track by the autopilot after the objective and countdown;
// and the scene loader's switch, counted in frames after 5 s of scaled time (the loader must let
// the new scene in on the first frame after). Besides wall-clock figures the frame benchmark
// reports what load on a shared machine does not change: the process's CPU time per frame (every
// driver thread included) and the renderer's counts of draw calls and triangles, for the whole
// frame and the shadow passes, and of the samples the scene's passes shaded. Among the measured
// frames, 120 more are drawn with the renderer waiting for each pass to finish, which gives each
// pass's time (`ms_<pass>`, `ms_outside` for the rest; those frames are not in the fps figure, the
// waits slow them down). SPOKES_GAMEPLAY_SHOT=file saves the last frame of each quality as
// file.q<N>.png.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/FrameCounters.h"
#include "bench/WindowedBench.h"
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
#include "gameplay/PlayerAutopilot.h"
#include "gameplay/SessionScriptPlayer.h"

using namespace spokes;

namespace {

void BM_OffroadLevelFrame(benchmark::State& state) {
  {
    bench::WindowedBench bench(static_cast<int>(state.range(0)));
    Engine& engine = bench.engine;
    std::string& error = bench.error;
    if (!bench.backend) {
      state.SkipWithError(error.c_str());
      return;
    }
    AddGameSystems(engine, {.waitForParsing = true});
    SceneManager::LoadScene("Splash");
    std::string scriptError;
    auto script = SessionScript::Parse("0:none", scriptError);
    OpenGamePlay(static_cast<int>(GameMode::Offroad), 1, 0, error);
    GameObject::Create("SessionScript")->AddComponent<SessionScriptPlayer>()->script = *script;
    // The autopilot rides the track's racing line, so the measured frames show what a player
    // riding the level sees (holding forward leaves the track for a close-up of a grass slope).
    PlayerAutopilot autopilot;
    // Loading (5 s), the objective's OK (4 s), the countdown (8 s), then a few seconds of riding,
    // drawn only at the end so the driver has warmed up.
    auto* render = engine.GetSystem<RenderSystem>();
    if (render) render->drawing = false;
    for (int i = 0; i < 60 * 22; ++i) {
      if (render && i == 60 * 21) render->drawing = true;
      engine.Frame(1.0 / 60);
      autopilot.Drive();
    }
    if (!GameManager::instance || !GameManager::instance->gameplayPanel->activeSelf()) {
      state.SkipWithError("the ride did not start");
      return;
    }
    bench::MeasuredFrames measured(engine);
    measured.Run(state);
    measured.Report(state);
    if (render) {
      const RenderStats& stats = render->stats();
      state.counters["shadow_draws"] = stats.shadowDrawCalls;
      state.counters["shadow_tris"] = stats.shadowTriangles;
      state.counters["culled"] = stats.culled;
      state.counters["shaded_samples"] = stats.shadedSamples;
    }
    if (const char* shot = std::getenv("SPOKES_GAMEPLAY_SHOT")) {
      std::string file = std::string(shot) + ".q" + std::to_string(state.range(0)) + ".png";
      bench.backend->KeepShownFrames();
      engine.Frame(1.0 / 60);
      if (!bench.backend->SaveScreenshot(file, error)) state.SkipWithError(error.c_str());
    }
  }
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
