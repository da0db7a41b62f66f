#pragma once
// Wall-clock time of each pass of a frame, and the process's CPU time in it (the driver's
// rasterizer threads included, so a figure a busy machine leaves about as it is), measured by
// waiting for the driver to finish the pass before the next one starts. The waits stall the
// driver's pipelining, so the timer is off unless a benchmark turns it on; frames measured with it
// are slower as a whole than frames without.
#include <chrono>

#include "engine/render/RenderFrame.h"

namespace spokes {

class PassTimer {
 public:
  bool enabled = false;

  // Waits for what was sent so far; what comes next counts towards the next Lap.
  void Start();
  // Waits for the pass just sent and adds its times to stats.passMilliseconds[pass] and
  // stats.passCpuMilliseconds[pass].
  void Lap(RenderPass pass, RenderStats& stats);

 private:
  std::chrono::steady_clock::time_point last_{};
  double lastCpuMs_ = 0;
};

}  // namespace spokes
