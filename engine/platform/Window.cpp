#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/render/GpuContext.h"

namespace spokes {

namespace {

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// SDL quietly falls back to its offscreen driver when there is no display; a player would get a
// game that runs with nothing on screen. Only accept that driver when it was asked for.
std::string DisplayProblem() {
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  if (requested && *requested) return {};
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (run from a desktop session, "
           "under xvfb-run, or set SDL_VIDEODRIVER=offscreen to render without showing a window)";
  }
  return {};
}

std::set<std::string> LoadedLibraries() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        if (info->dlpi_name && *info->dlpi_name) {
          static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
        }
        return 0;
      },
      &names);
  return names;
}

// The GL driver libraries that SDL loads for the first window stay loaded to the end of the run.
// Mesa's drivers keep allocations and thread-local storage that outlive an unload; sanitizer
// builds would report the allocations as leaks and crash scanning the stale thread storage.
void PinLibrariesLoadedSince(const std::set<std::string>& before) {
  for (const std::string& name : LoadedLibraries()) {
    if (!before.count(name)) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

// The size of the window's surface as the window system has it. SDL answers with the size it
// last asked for, which a fullscreen change sets to the screen's whether or not anything obeyed.
bool RealSurfaceSize(SDL_Window* window, Vector2Int& size) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height,
                      &border, &depth))
      return false;
    size = {static_cast<int>(width), static_cast<int>(height)};
    return true;
  }
#endif
  return GpuContext::EglSurfaceSize(size.x, size.y);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
  if (std::string problem = DisplayProblem(); !problem.empty()) {
    error = problem;
    return nullptr;
  }
  std::set<std::string> librariesBefore = LoadedLibraries();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* requested = std::getenv("SDL_VIDEODRIVER");
  bool asked = requested && *requested;
  if (driver &&
      (std::strcmp(driver, "dummy") == 0 || (std::strcmp(driver, "offscreen") == 0 && !asked))) {
    error = std::string("no display: SDL could only open its '") + driver + "' video driver";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->fullscreen_ = options.fullscreen;
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  PinLibrariesLoadedSince(librariesBefore);
  if (GpuContext::Begin(error) == 0) return nullptr;
  w->gpuBegun_ = true;
  w->SetVsync(options.vsync);
  return w;
}

Window::~Window() {
  if (context_) {
    if (gpuBegun_) GpuContext::End();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

Vector2Int Window::drawableSize() const {
  Vector2Int real;
  if (RealSurfaceSize(window_, real)) return real;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::SetSize(int width, int height) {
  SDL_SetWindowSize(window_, width, height);
}

void Window::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (on) SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
  fullscreen_ = on;
  // Without a window manager SDL keeps the screen's size as the window's after leaving: put the
  // old size back (a window manager restores the same one).
  if (!on && windowedSize_.x > 0 && windowedSize_.y > 0)
    SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
}

bool Window::SetVsync(bool on) {
  // Adaptive vsync first (tears instead of halving the frame rate when a frame is late).
  if (on && SDL_GL_SetSwapInterval(-1) == 0) {
    vsync_ = true;
    return true;
  }
  if (SDL_GL_SetSwapInterval(on ? 1 : 0) == 0) {
    vsync_ = on;
    return true;
  }
  return false;
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
}

std::string Window::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

std::string Window::glRenderer() const {
  return GpuContext::rendererName();
}

}  // namespace spokes
