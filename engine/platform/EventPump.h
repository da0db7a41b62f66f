#pragma once
// Reads the window's events once per frame: closing the window asks the game to quit, F11 and
// Alt+Enter toggle fullscreen, F1 toggles the debug overlay, resizes update the screen size, losing
// the focus lets go of held input and tells the game (Application::focusChanged), and every
// event goes on to the game's input and then to the listeners (the debug overlay).
#include <functional>
#include <vector>

union SDL_Event;

namespace spokes {

class Window;

class EventPump {
 public:
  using Listener = std::function<void(const SDL_Event&)>;

  explicit EventPump(Window& window) : window_(window) {}

  // Takes every pending event. Returns the number handled.
  int Poll();
  // Handles one event (Poll calls this; tests feed events through it).
  void Handle(const SDL_Event& event);

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

  bool quitRequested() const { return quitRequested_; }
  void RequestQuit();  // also Application::Quit()
  bool debugOverlayVisible() const { return debugOverlay_; }
  void SetDebugOverlayVisible(bool on) { debugOverlay_ = on; }

 private:
  Window& window_;
  std::vector<Listener> listeners_;
  bool quitRequested_ = false;
  bool debugOverlay_ = false;
};

}  // namespace spokes
