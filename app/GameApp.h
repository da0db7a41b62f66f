#pragma once
// Starting the game: wiring the engine's modules, the first scene and the main loop.
#include <optional>
#include <string>

namespace spokes {

struct AppOptions {
  bool headless = false;
  std::string scene;  // empty: the game's first scene
  int frames = 0;     // 0: run until quit
  double seconds = 0;
  std::string dataDir;
  std::string contentDir;
  bool offline = false;
  std::string screenshot;
  int quality = 1;
  bool qualityGiven = false;  // --quality named: else the stored settings choice applies
  std::string mode;           // --mode: open a level of this mode; empty: stunt level 0
  int level = -1;             // --level; -1: the mode's first level
  int bicycle = -1;           // -1: the stored choice
  std::string track;          // the test ride's track; empty: the ride scene's own
  std::string script;         // the test ride's buttons as a ride script; empty: the player's
  std::string inputScript;    // a file of key presses, controller buttons and taps (InputScript.h)
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

// The name of the scene the game starts from.
inline constexpr const char* kFirstScene = "Splash";
// The test ride, which a window opens when a --track is named.
inline constexpr const char* kRideScene = "TestRide";

int RunGame(const AppOptions& options);

}  // namespace spokes
