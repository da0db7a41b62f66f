#pragma once
// The windowed backend: opens the window, adds the event pump (frame phase 1) and the renderer
// (phase 6) to the engine, and applies the quality level. The app keeps the returned handle for
// the quit request and the screenshot; the engine keeps the window alive for as long as its
// systems need it.
//
//   std::string error;
//   auto backend = CreateWindowedBackend(engine, options, error);
//   if (!backend) { std::cerr << error; return 2; }   // e.g. no display
//   backend->KeepShownFrames();                       // a screenshot will be taken
//   while (!backend->quitRequested()) engine.Frame(dt);
//   backend->SaveScreenshot("shot.png", error);
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Window.h"

union SDL_Event;

namespace spokes {

class Engine;
class EventPump;
struct WindowedSession;

class WindowedBackend {
 public:
  explicit WindowedBackend(std::shared_ptr<WindowedSession> session);
  ~WindowedBackend();

  bool quitRequested() const;  // the window was closed
  void RequestQuit();
  // Writes the last rendered frame as a PNG. A run that will end with one calls
  // KeepShownFrames first: each frame is then copied before it is shown (on an X server the
  // shown frame cannot be read back from the window).
  void KeepShownFrames();
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;
  // Every window event also goes to the listener (the input module registers here).
  void AddEventListener(std::function<void(const SDL_Event&)> listener);

  Window& window() const;
  EventPump& events() const;

 private:
  std::shared_ptr<WindowedSession> session_;
};

// Returns nullptr and sets error (for the player: why there is no window) when the window or
// its OpenGL context cannot be made.
std::unique_ptr<WindowedBackend> CreateWindowedBackend(Engine& engine, const WindowOptions& options,
                                                       std::string& error);

}  // namespace spokes
