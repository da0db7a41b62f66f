/*
 * Splits a frame's time among its passes: Start sets the reference point, and each Lap charges the
 * time since the previous reading to the pass just sent.
 */
#include "engine/render/PassTimer.h"

#include <epoxy/gl.h>
#include <sys/resource.h>

namespace spokes {

namespace {

// User plus system time over all threads, so it can exceed the wall time of the same span.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

}  // namespace

const char* RenderPassName(RenderPass pass) {
  // Indexed by the enum's value, so the order must follow RenderPass.
  static constexpr const char* kNames[kRenderPassCount] = {
      "shadows", "opaque", "sky", "blended", "effects", "finish", "overlay", "present"};
  return kNames[static_cast<size_t>(pass)];
}

void PassTimer::Start() {
  if (!enabled) return;
  glFinish();
  last_ = std::chrono::steady_clock::now();
  lastCpuMs_ = ProcessCpuMs();
}

void PassTimer::Lap(RenderPass pass, RenderStats& stats) {
  if (!enabled) return;
  glFinish();
  auto now = std::chrono::steady_clock::now();
  // Adds rather than assigns, so a pass timed in several pieces sums up.
  stats.passMilliseconds[static_cast<size_t>(pass)] +=
      std::chrono::duration<double, std::milli>(now - last_).count();
  last_ = now;
  const double cpu = ProcessCpuMs();
  stats.passCpuMilliseconds[static_cast<size_t>(pass)] += cpu - lastCpuMs_;
  lastCpuMs_ = cpu;
}

}  // namespace spokes
