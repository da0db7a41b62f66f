#pragma once
// The game's random numbers: one xorshift128+ stream, so a seed replays the same sequence on every
// platform and compiler. The stream starts from a fixed seed, which keeps headless runs repeatable;
// call InitState to choose another. Main thread only.
#include <cstdint>

#include "engine/math/MathTypes.h"

namespace spokes::Random {

void InitState(uint32_t seed);      // restarts the stream; equal seeds give equal sequences
float value();                      // uniform in 0..1, both ends included
float Range(float min, float max);  // uniform between min and max, both ends included
// Uniform integer in min..maxExclusive - 1; min when the range is empty (maxExclusive <= min).
int Range(int min, int maxExclusive);
Vector3 insideUnitSphere();  // uniform point in the ball of radius 1
Vector3 onUnitSphere();      // uniform direction of length 1

}  // namespace spokes::Random
