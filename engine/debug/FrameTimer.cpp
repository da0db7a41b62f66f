/*
 * Keeps recent frames in a queue with a running total, from which the averages are computed on
 * demand.
 */
#include "engine/debug/FrameTimer.h"

#include <algorithm>

namespace spokes {

namespace {
constexpr double kWindowMs = 500;
}

void FrameTimer::AddFrame(double frameMs, double drawMs) {
  frameMs = std::max(frameMs, 0.0);
  drawMs = std::clamp(drawMs, 0.0, frameMs);
  samples_.push_back({frameMs, drawMs});
  windowMs_ += frameMs;
  // Drops old frames only while the rest still cover 500 ms: four 200 ms frames lose one (600
  // left), then stop because 400 would be too short. The newest always stays.
  while (samples_.size() > 1 && windowMs_ - samples_.front().frameMs >= kWindowMs) {
    windowMs_ -= samples_.front().frameMs;
    samples_.pop_front();
  }
}

double FrameTimer::frameMs() const {
  return samples_.empty() ? 0 : windowMs_ / samples_.size();
}

double FrameTimer::framesPerSecond() const {
  double ms = frameMs();
  return ms > 0 ? 1000.0 / ms : 0;
}

double FrameTimer::drawMs() const {
  if (samples_.empty()) return 0;
  double sum = 0;
  for (const Sample& s : samples_) sum += s.drawMs;
  return sum / samples_.size();
}

double FrameTimer::simulationMs() const {
  return frameMs() - drawMs();
}

}  // namespace spokes
