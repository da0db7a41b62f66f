#include "app/GameApp.h"

#include "app/InputScript.h"
#include "app/OptionChecks.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/PrefKeys.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/RunLimit.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/LevelRun.h"
#include "gameplay/SessionScriptPlayer.h"
#include "gameplay/TestRide.h"
#include "menus/Settings.h"
#include "riding/RideScript.h"

namespace spokes {

namespace {

// The frame length of headless runs: fixed, so two runs are identical.
constexpr double kHeadlessFrame = 1.0 / 60.0;

bool LimitReached(const Engine& engine, const AppOptions& options, int frame) {
  return RunLimit{options.frames, options.seconds}.Reached(engine.time(), frame);
}

// Prints "scene: NAME" when a new scene has become the active one (a scene loaded again, as a
// restarted ride is, counts as new).
void ReportSceneChange(int& shown) {
  const Scene* active = SceneManager::GetActiveScene();
  const int handle = active ? active->handle() : -1;
  if (handle == shown) return;
  shown = handle;
  if (active && !active->name().empty()) std::cout << "scene: " << active->name() << std::endl;
}

int RunHeadless(Engine& engine, const AppOptions& options, InputScript* input) {
  int scene = -1;
  for (int frame = 0; !Application::quitRequested() && !LimitReached(engine, options, frame);
       ++frame) {
    if (input) input->Apply(frame * kHeadlessFrame);
    engine.Frame(kHeadlessFrame);
    ReportSceneChange(scene);
  }
  return 0;
}

// The --input-script file, read and checked against the names the content's scenes hold.
std::optional<InputScript> LoadInputScript(const std::string& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    std::cerr << "spokes: --input-script: cannot read " << file << "\n";
    return std::nullopt;
  }
  std::string error;
  auto script = InputScript::Parse(text.str(), error);
  if (!script) {
    std::cerr << "spokes: --input-script " << file << ": " << error << "\n";
    return std::nullopt;
  }
  const auto unknown = script->UnknownElements(InputScript::ElementNames(Content::Root().string()));
  if (!unknown.empty()) {
    std::cerr << "spokes: --input-script " << file << ": no UI element named";
    for (const std::string& name : unknown) std::cerr << " '" << name << "'";
    std::cerr << " in the game's scenes\n";
    return std::nullopt;
  }
  return script;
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
int RunWindowed(Engine& engine, WindowedBackend& backend, const AppOptions& options,
                InputScript* input) {
  using Clock = std::chrono::steady_clock;
  if (!options.screenshot.empty()) backend.KeepShownFrames();
  auto last = Clock::now();
  for (int frame = 0; !Application::quitRequested() && !backend.quitRequested() &&
                      !LimitReached(engine, options, frame);
       ++frame) {
    auto now = Clock::now();
    double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    if (input) input->Apply(Time::unscaledTime());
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
  std::optional<InputScript> input;
  if (!options.inputScript.empty() && !(input = LoadInputScript(options.inputScript))) return 2;
  if (!SetUpServices(options)) return 2;
  QualitySettings::SetResolutionScaleFactor(PrefKeys::kResolutionScale.Get());
  Engine engine;
  // Input first: a frame's events must count for that frame.
  engine.AddSystem(std::make_unique<InputSystem>());
  std::unique_ptr<WindowedBackend> backend;
  if (!options.headless) {
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen || PrefKeys::kFullscreen.Get() == 1;
    window.vsync = options.vsync;
    window.quality = options.quality;
    // The quality the player chose in the settings, unless the command line names one.
    if (const int stored = Settings::EngineQualityLevel(PrefKeys::kQualityLevel.Get());
        !options.qualityGiven && stored >= 0)
      window.quality = stored;
    std::string error;
    backend = CreateWindowedBackend(engine, window, error);
    if (!backend) {
      std::cerr << "spokes: " << error << "\n";
      return 2;
    }
    Application::fullscreenRequested().Subscribe(
        backend.get(), [window = &backend->window()](bool on) { window->SetFullscreen(on); });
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
  // named --track, or a level named by --mode, --level or --script; else the splash goes on to
  // the main menu.
  const bool levelNamed = !options.mode.empty() || options.level >= 0 || sessionScript;
  if (backend && options.scene.empty() && (levelNamed || !options.track.empty())) {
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
  InputScript* player = input ? &*input : nullptr;
  const int code = backend ? RunWindowed(engine, *backend, options, player)
                           : RunHeadless(engine, options, player);
  if (backend) Application::fullscreenRequested().Unsubscribe(backend.get());
  return code;
}

}  // namespace spokes
