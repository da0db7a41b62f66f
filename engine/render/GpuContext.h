#pragma once
// Which OpenGL context is current, so GPU copies of textures and meshes know whether the context
// they were made in still exists. Objects made in a context that has since been destroyed are
// simply forgotten (the driver freed them with the context); deleting them would touch a dead or
// foreign context.
#include <cstdint>

namespace spokes::GpuContext {

// Called by the window after it made its context current and loaded GL; returns the generation.
uint64_t Begin();
// Called by the window just before it destroys its context.
void End();
// The live context's generation, 0 when there is none.
uint64_t current();

}  // namespace spokes::GpuContext
