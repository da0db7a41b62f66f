#pragma once
// GLSL 3.30 sources of the renderer's programs.
#include <string>

namespace spokes::ShaderSources {

// Bodies without their #version line: LitVariant makes the source of one set-up.
extern const char* const kLitVertex;    // meshes: world position, normal, vertex colour
extern const char* const kLitFragment;  // sun + ambient, shadow map, fog
// A lit stage for shadowMaps (0 none, 1 one map, 2 far and near) read with shadowTaps (1 or 4)
// lookups each.
std::string LitVariant(const char* source, int shadowMaps, int shadowTaps);
extern const char* const kDepthVertex;  // shadow casters
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;        // one full-screen triangle at the far plane
extern const char* const kSkyFragment;      // gradient, sun glow, fog at the horizon
extern const char* const kBillboardVertex;  // particles and 3D text
extern const char* const kBillboardFragment;
extern const char* const kEdgeFilterVertex;    // one full-screen triangle
extern const char* const kEdgeFilterFragment;  // the scene scaled to the window, edges softened
extern const char* const kEdgeFilterGatherFragment;  // the same with texture gathers (GL 4.0)
extern const char* const kOverlayVertex;             // 2D overlay in window pixels
extern const char* const kOverlayFragment;

}  // namespace spokes::ShaderSources
