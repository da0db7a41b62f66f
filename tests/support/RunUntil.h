#pragma once
// Frames of a level run until a condition holds, for tests that wait on the gameplay scene.
#include <functional>

#include "gameplay/LevelRun.h"

namespace spokes::test {

// Frames until `done` holds or `seconds` of real time pass; whether it held.
inline bool RunUntil(LevelRun& run, const std::function<bool()>& done, double seconds) {
  const double until = run.sinceOpen() + seconds;
  while (!done()) {
    if (run.sinceOpen() >= until) return false;
    run.Frame();
  }
  return true;
}

}  // namespace spokes::test
