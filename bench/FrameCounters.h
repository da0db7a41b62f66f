#pragma once
// Counters the windowed frame benchmarks share. Wall-clock figures on a shared machine move with
// the load, so beside them go the process's CPU time (every driver thread included), the load
// average and each pass's time, from frames drawn with the renderer waiting for each pass to
// finish. Those frames are interleaved with the measured ones (every fifth measured frame is
// followed by one), so both cover the same stretch of a ride: what a frame costs changes as the
// view moves on.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace spokes::bench {

inline double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

inline double LoadAverage() {
  double load[1] = {0};
  return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The per-pass times of the frames it draws with the pass timer on.
class PassTimes {
 public:
  static constexpr int kEvery = 5;  // measured frames per timed one

  // After a measured frame: every kEvery-th time, draws one more frame with the pass timer on.
  // Returns the CPU milliseconds it spent, which the caller leaves out of its own figure.
  double AfterMeasuredFrame(Engine& engine, RenderSystem& render) {
    if (++measured_ % kEvery != 0) return 0;
    const double cpu = ProcessCpuMs();
    render.renderer().SetPassTiming(true);
    engine.Frame(1.0 / 60);
    render.renderer().SetPassTiming(false);
    const auto& ms = render.stats().passMilliseconds;
    for (size_t p = 0; p < kRenderPassCount; ++p) totals_[p] += ms[p];
    drawTotal_ += render.lastDrawMilliseconds();
    ++frames_;
    return ProcessCpuMs() - cpu;
  }

  // `ms_<pass>` for each pass and `ms_outside`: the rest of those frames' drawing step (gathering
  // the scene, planning the batches, the driver's work on the calling thread between passes).
  void Report(benchmark::State& state) const {
    if (frames_ == 0) return;
    double passes = 0;
    for (size_t p = 0; p < kRenderPassCount; ++p) {
      state.counters[std::string("ms_") + RenderPassName(static_cast<RenderPass>(p))] =
          totals_[p] / frames_;
      passes += totals_[p];
    }
    state.counters["ms_outside"] = (drawTotal_ - passes) / frames_;
  }

 private:
  std::array<double, kRenderPassCount> totals_{};
  double drawTotal_ = 0;
  int measured_ = 0, frames_ = 0;
};

}  // namespace spokes::bench
