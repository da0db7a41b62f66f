#include "engine/render/GpuContext.h"

namespace spokes::GpuContext {

namespace {
uint64_t gLastGeneration = 0;
uint64_t gCurrent = 0;
}  // namespace

uint64_t Begin() {
  gCurrent = ++gLastGeneration;
  return gCurrent;
}

void End() { gCurrent = 0; }

uint64_t current() { return gCurrent; }

}  // namespace spokes::GpuContext
