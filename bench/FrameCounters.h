#pragma once
// Counters the windowed frame benchmarks share. Wall-clock figures on a shared machine move with
// the load, so beside them go the median frame (a few frames slowed by other work leave it be),
// the process's CPU time (every driver thread included) and the main thread's, the load average
// and each pass's time, from frames drawn with the renderer waiting for each pass to finish.
// Those frames are interleaved with the measured ones (every fifth measured frame is followed by
// one), so both cover the same stretch of a ride: what a frame costs changes as the view moves on.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace spokes::bench {

inline double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// The calling thread's CPU time: on the main thread, the game and the driver's work on it (vertex
// shading and binning on the software renderer), without the rasterizer threads. A frame whose
// main thread is busy for less than its wall time waits on the driver somewhere.
inline double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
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
    const double mainCpu = ThreadCpuMs();
    render.renderer().SetPassTiming(true);
    engine.Frame(1.0 / 60);
    render.renderer().SetPassTiming(false);
    timedMainCpu_ += ThreadCpuMs() - mainCpu;
    const RenderStats& stats = render.stats();
    for (size_t p = 0; p < kRenderPassCount; ++p) {
      totals_[p] += stats.passMilliseconds[p];
      cpuTotals_[p] += stats.passCpuMilliseconds[p];
    }
    drawTotal_ += render.lastDrawMilliseconds();
    ++frames_;
    return ProcessCpuMs() - cpu;
  }

  // The main thread's CPU milliseconds in the pass-timed frames (for the caller to leave out).
  double timedMainCpu() const { return timedMainCpu_; }

  // `ms_<pass>` and `cpu_<pass>` (the process's CPU time in it, rasterizer threads included) for
  // each pass, and `ms_outside`: the rest of those frames' drawing step (gathering the scene,
  // planning the batches, the driver's work on the calling thread between passes).
  void Report(benchmark::State& state) const {
    if (frames_ == 0) return;
    double passes = 0;
    for (size_t p = 0; p < kRenderPassCount; ++p) {
      const std::string name = RenderPassName(static_cast<RenderPass>(p));
      state.counters["ms_" + name] = totals_[p] / frames_;
      state.counters["cpu_" + name] = cpuTotals_[p] / frames_;
      passes += totals_[p];
    }
    state.counters["ms_outside"] = (drawTotal_ - passes) / frames_;
  }

 private:
  std::array<double, kRenderPassCount> totals_{}, cpuTotals_{};
  double drawTotal_ = 0, timedMainCpu_ = 0;
  int measured_ = 0, frames_ = 0;
};

// The measured frames of a windowed frame benchmark, with the pass-timed ones among them:
//
//   bench::MeasuredFrames measured(engine);
//   measured.Run(state);  // the benchmark's loop: one engine frame per iteration
//   measured.Report(state);
class MeasuredFrames {
 public:
  explicit MeasuredFrames(Engine& engine)
      : engine_(engine), render_(engine.GetSystem<RenderSystem>()) {}

  void Run(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const double cpuBefore = ProcessCpuMs(), mainCpuBefore = ThreadCpuMs();
    double timedCpu = 0;
    for (auto _ : state) {
      const Clock::time_point start = Clock::now();
      engine_.Frame(1.0 / 60);
      frameMs_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      drawMs_ += render_ ? render_->lastDrawMilliseconds() : 0;
      if (render_) {
        state.PauseTiming();
        timedCpu += passes_.AfterMeasuredFrame(engine_, *render_);
        state.ResumeTiming();
      }
    }
    cpuMs_ = ProcessCpuMs() - cpuBefore - timedCpu;
    mainCpuMs_ = ThreadCpuMs() - mainCpuBefore - passes_.timedMainCpu();
  }

  // fps, median_ms, draw_ms (gathering, drawing and showing the frame), sim_ms (the rest),
  // cpu_ms and main_cpu_ms per frame, load, the last frame's draws and triangles, each pass.
  void Report(benchmark::State& state) const {
    if (frameMs_.empty()) return;
    const auto frames = static_cast<double>(frameMs_.size());
    double total = 0;
    for (double ms : frameMs_) total += ms;
    std::vector<double> sorted = frameMs_;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    state.counters["fps"] = frames / (total / 1000.0);
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["draw_ms"] = drawMs_ / frames;
    state.counters["sim_ms"] = (total - drawMs_) / frames;
    state.counters["cpu_ms"] = cpuMs_ / frames;
    state.counters["main_cpu_ms"] = mainCpuMs_ / frames;
    state.counters["load"] = LoadAverage();
    if (!render_) return;
    state.counters["draws"] = render_->stats().drawCalls;
    state.counters["triangles"] = render_->stats().triangles;
    passes_.Report(state);
  }

 private:
  Engine& engine_;
  RenderSystem* render_;
  PassTimes passes_;
  std::vector<double> frameMs_;
  double drawMs_ = 0, cpuMs_ = 0, mainCpuMs_ = 0;
};

}  // namespace spokes::bench
