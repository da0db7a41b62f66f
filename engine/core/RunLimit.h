#pragma once
// When a run that was asked to stop (after a number of frames, or of seconds) has got there. It
// counts frames or unscaled time, never game time: a paused game (time scale 0) still ends.
#include "engine/core/Time.h"

namespace spokes {

struct RunLimit {
  int frames = 0;      // > 0: stop after this many frames
  double seconds = 0;  // > 0 (and no frames): stop once this much unscaled time has passed

  bool any() const { return frames > 0 || seconds > 0; }
  // `framesRun` counts the frames since the run started; `time` is the engine's clock.
  bool Reached(const TimeState& time, int framesRun) const {
    if (frames > 0) return framesRun >= frames;
    return seconds > 0 && time.unscaledTime >= seconds - 1e-9;
  }
};

}  // namespace spokes
