#pragma once
// The game window with its OpenGL 3.3 core context (loaded through libepoxy). Refuses to open when
// there is no display to show it on, rather than running invisibly; SDL's offscreen driver is
// accepted only when asked for by name (SDL_VIDEODRIVER=offscreen), as tests and benchmarks do.
#include <memory>
#include <string>

#include "engine/math/MathTypes.h"

struct SDL_Window;

namespace spokes {

struct WindowOptions {
  std::string title = "Spokes";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;  // borderless desktop-sized
  bool vsync = true;
  int quality = 1;  // QualitySettings level applied by the windowed backend
};

class Window {
 public:
  // Opens the window and makes its context current. Returns nullptr and sets error when there is
  // no usable display or no OpenGL 3.3 context.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Pixels the window's GL surface really has, as the window system reports it: a fullscreen
  // request that nothing carried out (no window manager) leaves it as it was.
  Vector2Int drawableSize() const;
  void SetSize(int width, int height);
  bool fullscreen() const { return fullscreen_; }
  // Leaving fullscreen brings back the size the window had before it.
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool vsync() const { return vsync_; }
  // Returns false when the driver refuses the setting (the old one stays).
  bool SetVsync(bool on);
  void Swap();

  std::string videoDriver() const;  // SDL's driver name, e.g. "x11", "wayland", "offscreen"
  std::string glRenderer() const;   // e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"
  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool fullscreen_ = false;
  Vector2Int windowedSize_{0, 0};  // SDL's window size when fullscreen began
  bool vsync_ = false;
  bool gpuBegun_ = false;
};

}  // namespace spokes
