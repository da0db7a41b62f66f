#pragma once
// Frame times for the debug overlay: how long each frame spent simulating (input, physics,
// updates) and drawing (gathering, GL, presenting), and frames per second, averaged over the last
// half second so the numbers are readable.
#include <deque>

namespace spokes {

class FrameTimer {
 public:
  // One finished frame: its whole length, and how much of it was drawing. Milliseconds.
  void AddFrame(double frameMs, double drawMs);

  double framesPerSecond() const;
  double simulationMs() const;  // average frame time minus drawing
  double drawMs() const;
  double frameMs() const;

 private:
  struct Sample {
    double frameMs, drawMs;
  };
  std::deque<Sample> samples_;
  double windowMs_ = 0;  // total length of the samples kept
};

}  // namespace spokes
