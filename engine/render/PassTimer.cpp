#include "engine/render/PassTimer.h"

#include <epoxy/gl.h>

namespace spokes {

const char* RenderPassName(RenderPass pass) {
  static constexpr const char* kNames[kRenderPassCount] = {
      "shadows", "opaque", "sky", "blended", "effects", "finish", "overlay", "present"};
  return kNames[static_cast<size_t>(pass)];
}

void PassTimer::Start() {
  if (!enabled) return;
  glFinish();
  last_ = std::chrono::steady_clock::now();
}

void PassTimer::Lap(RenderPass pass, RenderStats& stats) {
  if (!enabled) return;
  glFinish();
  auto now = std::chrono::steady_clock::now();
  stats.passMilliseconds[static_cast<size_t>(pass)] +=
      std::chrono::duration<double, std::milli>(now - last_).count();
  last_ = now;
}

}  // namespace spokes
