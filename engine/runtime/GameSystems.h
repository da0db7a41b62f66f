#pragma once
// The engine systems every run of the game needs after input (and, windowed, after the window's
// event pump and renderer): physics, scene loading, animation, the UI and sound. The app, the
// tests that run real scenes and the benchmarks all set an engine up through here, so they run
// the same thing.
namespace spokes {

class Engine;

struct GameSystemsOptions {
  bool soundDevice = false;     // play through the sound card; otherwise record what plays
  bool waitForParsing = false;  // headless: background scene loads finish in the frame they are
                                // polled, so runs repeat exactly
};

void AddGameSystems(Engine& engine, const GameSystemsOptions& options = {});

}  // namespace spokes
