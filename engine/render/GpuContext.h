#pragma once
// Which OpenGL context is current, so GPU copies of textures and meshes know whether the context
// they were made in still exists. Objects made in a context that has since been destroyed are
// simply forgotten (the driver freed them with the context); deleting them would touch a dead or
// foreign context.
#include <cstdint>
#include <string>

namespace spokes::GpuContext {

// Called by the window after it made its new context current. Checks that it offers OpenGL 3.3;
// returns the context's generation, or 0 with error set.
uint64_t Begin(std::string& error);
// Called by the window just before it destroys its context.
void End();
// The live context's generation, 0 when there is none.
uint64_t current();
// The pixel size of the surface the current context draws into, as the window system has it,
// when that context is an EGL one (Wayland, SDL's offscreen driver); false otherwise.
bool EglSurfaceSize(int& width, int& height);
// The driver's name for the GPU, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"; empty without a context.
std::string rendererName();

}  // namespace spokes::GpuContext
