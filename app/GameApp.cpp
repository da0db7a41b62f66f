#include "app/GameApp.h"

#include "app/OptionChecks.h"

#include <chrono>
#include <iostream>

#include "core/PrefKeys.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/RunLimit.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/LevelRun.h"
#include "gameplay/SessionScriptPlayer.h"
#include "gameplay/TestRide.h"
#include "riding/RideScript.h"

namespace spokes {

namespace {

// The frame length of headless runs: fixed, so two runs are identical.
constexpr double kHeadlessFrame = 1.0 / 60.0;

bool LimitReached(const Engine& engine, const AppOptions& options, int frame) {
  return RunLimit{options.frames, options.seconds}.Reached(engine.time(), frame);
}

int RunHeadless(Engine& engine, const AppOptions& options) {
  for (int frame = 0; !Application::quitRequested() && !LimitReached(engine, options, frame);
       ++frame)
    engine.Frame(kHeadlessFrame);
  return 0;
}

// Saves, the application's identity and the network switch, before any scene exists.
bool SetUpServices(const AppOptions& options) {
  std::filesystem::path data;
  try {
    data =
        DataFolder(options.dataDir.empty() ? std::nullopt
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

// The windowed loop: real frame times (capped by the engine), until the window is closed or the
// frame or time limit is reached; then the optional screenshot.
int RunWindowed(Engine& engine, WindowedBackend& backend, const AppOptions& options) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (int frame = 0; !Application::quitRequested() && !backend.quitRequested() &&
                      !LimitReached(engine, options, frame);
       ++frame) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    engine.Frame(frame == 0 ? 1.0 / 60.0 : dt);
  }
  if (!options.screenshot.empty()) {
    std::string error;
    if (!backend.SaveScreenshot(options.screenshot, error)) {
      std::cerr << "spokes: the screenshot could not be written: " << error << "\n";
      return 1;
    }
  }
  return 0;
}

int RunGame(const AppOptions& options) {
  if (options.headless && options.frames <= 0 && options.seconds <= 0) {
    std::cerr << "spokes: a headless run needs --frames N or --seconds S\n";
    return 2;
  }
  // The test ride takes a ride script; a level also takes pause, resume and reset.
  std::optional<RideScript> script;
  std::optional<SessionScript> sessionScript;
  if (!options.script.empty()) {
    std::string error;
    if (!options.track.empty())
      script = RideScript::Parse(options.script, error);
    else
      sessionScript = SessionScript::Parse(options.script, error);
    if (!script && !sessionScript) {
      std::cerr << "spokes: --script: " << error << "\n";
      return 2;
    }
  }
  if (!options.contentDir.empty()) Content::SetRoot(options.contentDir);
  if (auto error = RideChoiceError(options.bicycle, options.track)) {
    std::cerr << "spokes: " << *error << "\n";
    return 2;
  }
  const auto mode = options.mode.empty() ? std::optional<GameMode>(GameMode::Stunts)
                                         : GameRules::ParseMode(options.mode);
  if (!mode) {
    std::cerr << "spokes: --mode: no mode '" << options.mode
              << "' (Free, Stunts, Offroad, OffroadRacing or 0-3)\n";
    return 2;
  }
  const int level =
      options.level >= 0 ? options.level : (GameRules::IsOffroad(static_cast<int>(*mode)) ? 1 : 0);
  if (auto error = LevelChoiceError(*mode, level)) {
    std::cerr << "spokes: " << *error << "\n";
    return 2;
  }
  if (!SetUpServices(options)) return 2;
  Engine engine;
  // Input first: a frame's events must count for that frame.
  engine.AddSystem(std::make_unique<InputSystem>());
  std::unique_ptr<WindowedBackend> backend;
  if (!options.headless) {
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.vsync = options.vsync;
    window.quality = options.quality;
    std::string error;
    backend = CreateWindowedBackend(engine, window, error);
    if (!backend) {
      std::cerr << "spokes: " << error << "\n";
      return 2;
    }
  } else if (!options.screenshot.empty()) {
    std::cerr << "spokes: --screenshot needs a window (leave out --headless)\n";
    return 2;
  }
  AddGameSystems(engine, {.soundDevice = !options.headless, .waitForParsing = options.headless});

  const std::string scene = options.scene.empty() ? kFirstScene : options.scene;
  if (!SceneManager::SceneExists(scene)) {
    std::cerr << "spokes: no scene named '" << scene << "' (looked in "
              << (Content::Root() / "scenes").string() << ")\n";
    return 2;
  }
  if (!SceneManager::LoadScene(scene)) {
    std::cerr << "spokes: the scene '" << scene
              << "' could not be loaded: " << SceneManager::LastError() << "\n";
    return 2;
  }
  TestRide::bicycleOverride = options.bicycle;
  TestRide::trackOverride = options.track;
  TestRide::scriptOverride = script;
  // A window with no scene named opens, once the first scene's services exist, the test ride of a
  // named --track, or else (until the menus exist) a level through the loading panel.
  if (backend && options.scene.empty()) {
    if (!options.track.empty()) {
      if (!SceneManager::LoadScene(kRideScene)) {
        std::cerr << "spokes: the ride could not be opened: " << SceneManager::LastError() << "\n";
        return 2;
      }
    } else {
      std::string error;
      const int bicycle = options.bicycle >= 0 ? options.bicycle : PrefKeys::kCurrentVehicle.Get();
      if (!OpenGamePlay(static_cast<int>(*mode), level, bicycle, error)) {
        std::cerr << "spokes: the level could not be opened: " << error << "\n";
        return 2;
      }
      if (sessionScript)
        GameObject::Create("SessionScript")->AddComponent<SessionScriptPlayer>()->script =
            std::move(*sessionScript);
    }
  }
  return backend ? RunWindowed(engine, *backend, options) : RunHeadless(engine, options);
}

}  // namespace spokes
