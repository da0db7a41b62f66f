#pragma once
// A hidden window with a GL context on SDL's offscreen driver, for tests that check pixels.
// Tests skip (with the reason) when no context can be made on this machine.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace spokes::testing {

struct OffscreenGl {
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::string error;

  explicit OffscreenGl(int width = 160, int height = 120) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    window = Window::Create(options, error);
    if (window) renderer = Renderer::Create(error);
  }
  ~OffscreenGl() {
    renderer.reset();  // GPU objects go before their context
    window.reset();
  }
  bool ok() const { return window && renderer; }
  Vector2Int size() const { return window->drawableSize(); }
};

// Pixels of a finished frame with convenient lookups (x right, y down from the top-left).
struct Picture {
  std::vector<uint8_t> rgba;
  Vector2Int size{0, 0};
  Color At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * size.x + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
  Color AtFraction(float fx, float fy) const {
    return At(static_cast<int>(fx * (size.x - 1)), static_cast<int>(fy * (size.y - 1)));
  }
};

inline Picture Grab(const Renderer& r) {
  Picture p;
  r.ReadPixels(p.rgba, p.size);
  return p;
}

}  // namespace spokes::testing
