// The main menu: its frame time at 1280x720 medium quality on the machine's GL driver (Mesa's
// llvmpipe without a GPU; SDL's offscreen driver without a display), on the main panel
// (showroom:0) and in the bicycle showroom with its turntable (showroom:1), with the process's
// CPU time per frame and each pass's time (see FrameCounters.h; SPOKES_MENU_SHOT=file saves the
// last frame of each as file.showroom<N>.png); and the cold start to an
// interactive main menu: the work of loading the splash and the menu scene and their first frames,
// without the loading screen's 5 s of waiting.
#include <benchmark/benchmark.h>

#include "bench/FrameCounters.h"
#include "bench/WindowedBench.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/FocusNavigator.h"
#include "menus/MainMenu.h"

using namespace spokes;

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - since).count();
}

void BM_MainMenuFrame(benchmark::State& state) {
  {
    bench::WindowedBench bench(1);
    Engine& engine = bench.engine;
    if (!bench.backend) {
      state.SkipWithError(bench.error.c_str());
      return;
    }
    AddGameSystems(engine, {.waitForParsing = true});
    if (!SceneManager::LoadScene("Splash") || !SceneManager::LoadScene("MainMenu")) {
      state.SkipWithError(SceneManager::LastError().c_str());
      return;
    }
    for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
    MainMenu* menu = MainMenu::Instance();
    if (!menu) {
      state.SkipWithError("the main menu did not open");
      return;
    }
    const bool showroom = state.range(0) == 1;
    if (showroom) {
      // Free ride chosen: the bicycles on their turntable behind the showroom's panel.
      menu->Play();
      menu->SelectMode(0);
      for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60);
      if (!menu->garage || !menu->garage->activeInHierarchy()) {
        state.SkipWithError("the showroom did not open");
        return;
      }
    }
    bench::MeasuredFrames measured(engine);
    measured.Run(state);
    measured.Report(state);
    if (const char* shot = std::getenv("SPOKES_MENU_SHOT")) {
      std::string file = std::string(shot) + ".showroom" + std::to_string(state.range(0)) + ".png";
      bench.backend->KeepShownFrames();
      engine.Frame(1.0 / 60);
      if (!bench.backend->SaveScreenshot(file, bench.error))
        state.SkipWithError(bench.error.c_str());
    }
  }
}
BENCHMARK(BM_MainMenuFrame)
    ->ArgName("showroom")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);

// Headless, from nothing to a main menu whose buttons take keys: the engine and its systems, the
// splash scene's load and first frame, then the frame that builds the menu scene and the menu's
// first frame. The frames in between only wait out the loading screen's 5 s; they are counted
// apart and left out of the figure.
void BM_ColdStartToMainMenu(benchmark::State& state) {
  Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
  for (auto _ : state) {
    PlayerPrefs::OpenInMemory();
    double work = 0, waiting = 0;
    bool opened = false;
    {
      auto t0 = Clock::now();
      Engine engine;
      engine.AddSystem(std::make_unique<InputSystem>());
      AddGameSystems(engine, {.soundDevice = false, .waitForParsing = true});
      if (SceneManager::LoadScene("Splash")) {
        engine.Frame(1.0 / 60);
        work += Milliseconds(t0);
        for (int frames = 0; !MainMenu::Instance() && frames < 600; ++frames) {
          const auto t = Clock::now();
          engine.Frame(1.0 / 60);
          (MainMenu::Instance() ? work : waiting) += Milliseconds(t);
        }
        const auto t = Clock::now();
        engine.Frame(1.0 / 60);  // the menu's first frame: its components start
        work += Milliseconds(t);
        opened = MainMenu::Instance() && FindObjectOfType<FocusNavigator>();
      }
    }
    PlayerPrefs::Close();
    if (!opened) {
      state.SkipWithError("the main menu did not open (are the sound clips built?)");
      break;
    }
    state.counters["work_ms"] = work;
    state.counters["waiting_frames_ms"] = waiting;
  }
}
BENCHMARK(BM_ColdStartToMainMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
