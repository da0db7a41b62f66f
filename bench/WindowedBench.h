#pragma once
// What the windowed benchmarks share: the offscreen video driver when there is no display, the
// source tree's content, an in-memory progress store, and an engine with input and a 1280x720
// window without vsync at the given quality. `backend` is empty (and `error` says why) when no
// window could be made. The store is closed after the engine is gone, on every way out.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Content.h"

namespace spokes::bench {

class WindowedBench {
 public:
  explicit WindowedBench(int quality) {
    engine.AddSystem(std::make_unique<InputSystem>());
    WindowOptions window;
    window.vsync = false;
    window.quality = quality;
    backend = CreateWindowedBackend(engine, window, error);
  }

 private:
  struct Setup {
    Setup() {
      if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
      Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
      PlayerPrefs::OpenInMemory();
    }
    ~Setup() { PlayerPrefs::Close(); }
  } setup_;  // first in, last out

 public:
  Engine engine;
  std::string error;
  std::unique_ptr<WindowedBackend> backend;
};

}  // namespace spokes::bench
