#pragma once
// Counters the windowed frame benchmarks share. Wall-clock figures on a shared machine move with
// the load, so beside them go the process's CPU time (every driver thread included), the load
// average and each pass's time over further frames whose passes are waited for one by one.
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

// Draws `frames` more frames with the pass timer on and reports `ms_<pass>` for each pass, and
// `ms_outside`: the rest of those frames' drawing step (gathering the scene, planning the batches,
// the driver's work on the calling thread between passes).
inline void AddPassCounters(benchmark::State& state, Engine& engine, RenderSystem& render,
                            int frames = 120) {
  render.renderer().SetPassTiming(true);
  std::array<double, kRenderPassCount> passTotals{};
  double drawTotal = 0;
  for (int i = 0; i < frames; ++i) {
    engine.Frame(1.0 / 60);
    const auto& ms = render.stats().passMilliseconds;
    for (size_t p = 0; p < kRenderPassCount; ++p) passTotals[p] += ms[p];
    drawTotal += render.lastDrawMilliseconds();
  }
  render.renderer().SetPassTiming(false);
  double passes = 0;
  for (size_t p = 0; p < kRenderPassCount; ++p) {
    state.counters[std::string("ms_") + RenderPassName(static_cast<RenderPass>(p))] =
        passTotals[p] / frames;
    passes += passTotals[p];
  }
  state.counters["ms_outside"] = (drawTotal - passes) / frames;
}

}  // namespace spokes::bench
