#include "app/GameApp.h"

#include <spdlog/spdlog.h>

#include <iostream>

#include "engine/core/Engine.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"

namespace spokes {

namespace {

// The frame length of headless runs: fixed, so two runs are identical.
constexpr double kHeadlessFrame = 1.0 / 60.0;

int RunHeadless(Engine& engine, const AppOptions& options) {
  if (auto* loads = engine.GetSystem<SceneLoadSystem>()) loads->waitForParsing = true;
  if (options.frames > 0) {
    engine.RunFrames(options.frames, kHeadlessFrame);
  } else if (options.seconds > 0) {
    engine.RunSeconds(options.seconds, kHeadlessFrame);
  } else {
    std::cerr << "spokes: a headless run needs --frames N or --seconds S\n";
    return 2;
  }
  return 0;
}

}  // namespace

int RunGame(const AppOptions& options) {
  if (!options.contentDir.empty()) Content::SetRoot(options.contentDir);
  Engine engine;
  engine.AddSystem(std::make_unique<SceneLoadSystem>());
  const std::string scene = options.scene.empty() ? kFirstScene : options.scene;
  if (!SceneManager::SceneExists(scene)) {
    std::cerr << "spokes: no scene named '" << scene << "' (looked in "
              << (Content::Root() / "scenes").string() << ")\n";
    return 2;
  }
  if (!SceneManager::LoadScene(scene)) {
    std::cerr << "spokes: the scene '" << scene << "' could not be loaded: "
              << SceneManager::LastError() << "\n";
    return 2;
  }
  if (!options.headless) {
    std::cerr << "spokes: the windowed game is not built into this version yet; use --headless\n";
    return 2;
  }
  return RunHeadless(engine, options);
}

int RunRide(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::cerr << "spokes ride: the ride report is not built into this version yet\n";
  return 2;
}

}  // namespace spokes
