#pragma once
// Dear ImGui on the game window (SDL2 and OpenGL 3 backends), used by the debug overlay.
#include <memory>
#include <string>

union SDL_Event;

namespace spokes {

class Window;

class DebugGui {
 public:
  // Returns nullptr and sets error when the backends cannot start.
  static std::unique_ptr<DebugGui> Create(Window& window, std::string& error);
  ~DebugGui();
  DebugGui(const DebugGui&) = delete;
  DebugGui& operator=(const DebugGui&) = delete;

  void HandleEvent(const SDL_Event& e);
  void BeginFrame();  // then ImGui calls
  void EndFrame();    // draws into the bound framebuffer

 private:
  DebugGui() = default;
  bool sdlBackend_ = false, glBackend_ = false;
  void* context_ = nullptr;  // ImGuiContext
};

}  // namespace spokes
