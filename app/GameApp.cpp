#include "app/GameApp.h"

#include "engine/log/Log.h"

#include <iostream>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/Engine.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"

namespace spokes {

namespace {

// The frame length of headless runs: fixed, so two runs are identical.
constexpr double kHeadlessFrame = 1.0 / 60.0;

int RunHeadless(Engine& engine, const AppOptions& options) {
  if (auto* loads = engine.GetSystem<SceneLoadSystem>()) loads->waitForParsing = true;
  if (options.frames <= 0 && options.seconds <= 0) {
    std::cerr << "spokes: a headless run needs --frames N or --seconds S\n";
    return 2;
  }
  const double end = options.seconds;
  for (int frame = 0; !Application::quitRequested(); ++frame) {
    if (options.frames > 0 && frame >= options.frames) break;
    if (options.frames <= 0 && engine.time().time >= end - 1e-9) break;
    engine.Frame(kHeadlessFrame);
  }
  return 0;
}

// Saves, the application's identity and the network switch, before any scene exists.
bool SetUpServices(const AppOptions& options) {
  std::filesystem::path data;
  try {
    data = DataFolder(options.dataDir.empty() ? std::nullopt
                                              : std::optional<std::filesystem::path>(options.dataDir));
  } catch (const std::exception& e) {
    std::cerr << "spokes: " << e.what() << "\n";
    return false;
  }
  Application::SetIdentifier("org.spokes.bicycle");
  Application::SetVersion("1.0.0");
  Application::SetPersistentDataPath(data);
  if (options.offline)
    Application::SetReachabilityProvider([] { return NetworkReachability::NotReachable; });
  if (options.headless) Application::SetUrlOpeningEnabled(false);
  PlayerPrefs::Open(data / "prefs.db");  // falls back to memory, with the reason logged
  return true;
}

}  // namespace

int RunGame(const AppOptions& options) {
  if (!options.contentDir.empty()) Content::SetRoot(options.contentDir);
  if (!SetUpServices(options)) return 2;
  Engine engine;
  engine.AddSystem(std::make_unique<InputSystem>());
  engine.AddSystem(std::make_unique<SceneLoadSystem>());
  engine.AddSystem(std::make_unique<UiSystem>());
  engine.AddSystem(std::make_unique<AudioSystem>());  // headless: records what plays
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
