// A headless race on off-road level 1: the player's bicycle on autopilot and the computer riders
// the level lists, through the real "GamePlay" scene, on one core. Counters, all from the start of
// the race (after the loading screen, the objective and the countdown), one benchmark iteration
// per second of race:
//   game_s_per_wall_s     seconds of race simulated per second of wall time
//   riders                the player and the computer riders on the grid
//   physics_ms, scripts_ms, anim_ms, ui_ms   wall milliseconds per game second in the physics
//                         step, the components' hooks and routines, the rider poses, the UI
//   bodies, awake_bodies, objects, pairs, manifolds, contacts, rays   per physics step: rigid
//                         bodies (awake ones), Bullet collision objects, overlapping broadphase
//                         pairs, contact manifolds and points, ray casts (wheel rays included)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/GameMode.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Content.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/LevelRun.h"

using namespace spokes;

namespace {

constexpr int kRaceLevel = 1;

void BM_OffroadRace(benchmark::State& state) {
  Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
  PlayerPrefs::OpenInMemory();
  {
    LevelRun run;
    run.SetAutopilot(true);
    std::string error;
    auto script = SessionScript::Parse("0:none", error);
    if (!run.Open(static_cast<int>(GameMode::OffroadRacing), kRaceLevel, 0, *script, error)) {
      state.SkipWithError(error.c_str());
      PlayerPrefs::Close();
      return;
    }
    auto racing = [&] {
      GameManager* gm = run.manager();
      return gm && gm->gameplayPanel && gm->gameplayPanel->activeSelf() && !gm->isGameOver;
    };
    while (!racing() && run.sinceOpen() < 60) run.Frame();
    if (!racing()) {
      state.SkipWithError("the race did not start");
      PlayerPrefs::Close();
      return;
    }
    Engine& engine = Engine::Current();
    engine.SetProfiling(true);
    const int frames = static_cast<int>(1.0 / LevelRun::kFrameDuration + 0.5);
    const PhysicsWorld& world = engine.GetSystem<PhysicsSystem>()->world();
    const PhysicsWorldTotals before = world.totals();
    double game = 0, wall = 0;
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      const double g0 = run.gameTime();
      for (int i = 0; i < frames; ++i) run.Frame();
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      game += run.gameTime() - g0;
      if (!racing()) {
        state.SkipWithError("the race ended before the measurement did");
        break;
      }
    }
    const double perGameS = game > 0 ? 1000.0 / game : 0;
    const LevelInfo* level = run.manager() ? run.manager()->levelInfo.get() : nullptr;
    state.counters["game_s_per_wall_s"] = wall > 0 ? game / wall : 0;
    state.counters["riders"] = 1 + (level ? static_cast<double>(level->aiBicyclesNames.size()) : 0);
    state.counters["physics_ms"] = engine.SystemSeconds<PhysicsSystem>() * perGameS;
    state.counters["scripts_ms"] = engine.scriptSeconds() * perGameS;
    state.counters["anim_ms"] = engine.SystemSeconds<AnimationSystem>() * perGameS;
    state.counters["ui_ms"] = engine.SystemSeconds<UiSystem>() * perGameS;
    const PhysicsWorldTotals& after = world.totals();
    const double steps = static_cast<double>(std::max<uint64_t>(after.steps - before.steps, 1));
    auto perStep = [&](uint64_t PhysicsWorldTotals::*field) {
      return static_cast<double>(after.*field - before.*field) / steps;
    };
    state.counters["bodies"] = perStep(&PhysicsWorldTotals::bodies);
    state.counters["awake_bodies"] = perStep(&PhysicsWorldTotals::awakeBodies);
    state.counters["objects"] = perStep(&PhysicsWorldTotals::collisionObjects);
    state.counters["pairs"] = perStep(&PhysicsWorldTotals::overlappingPairs);
    state.counters["manifolds"] = perStep(&PhysicsWorldTotals::manifolds);
    state.counters["contacts"] = perStep(&PhysicsWorldTotals::contactPoints);
    state.counters["rays"] = perStep(&PhysicsWorldTotals::rayCasts);
  }
  PlayerPrefs::Close();
}
// 40 s of the race: the autopilot's lap takes longer, so the race is still on throughout.
BENCHMARK(BM_OffroadRace)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace
