#pragma once
// Starting the game: wiring the engine's modules, the first scene and the main loop.
#include <optional>
#include <string>

namespace spokes {

struct AppOptions {
  bool headless = false;
  std::string scene;          // empty: the game's first scene
  int frames = 0;             // 0: run until quit
  double seconds = 0;
  std::string dataDir;
  std::string contentDir;
  bool offline = false;
  std::string screenshot;
  int quality = 1;
  int bicycle = 0;
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
};

// The name of the scene the game starts from.
inline constexpr const char* kFirstScene = "Splash";

int RunGame(const AppOptions& options);

}  // namespace spokes
