#pragma once
// What one frame shows, gathered from the scene's cameras, lights, renderers, texts and effects.
// Plain data: the renderer draws it, tests build it by hand.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

class Mesh;
class Material;
class Font;
class ParticleEmitter;

struct RenderCamera {
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};  // looks along its +z
  float fieldOfView = 60;           // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool skybox = true;  // sky gradient behind everything; false: backgroundColor
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
};

struct RenderLight {
  bool enabled = false;
  Vector3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels
  Color color{1, 0.96f, 0.88f, 1};
  float intensity = 1;
  bool shadows = true;
};

// Scene-wide look: ambient light, distance fog, sky colours.
struct RenderEnvironment {
  Color ambientLight{0.45f, 0.49f, 0.56f, 1};
  bool fog = false;
  Color fogColor{0.72f, 0.78f, 0.84f, 1};
  float fogStartDistance = 60;
  float fogEndDistance = 300;
  Color skyTopColor{0.30f, 0.52f, 0.85f, 1};
  Color skyHorizonColor{0.78f, 0.86f, 0.94f, 1};
};

struct MeshDraw {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;  // nullptr draws white
  Matrix4x4 model{1};
  bool castShadows = true;
  bool receiveShadows = true;
};

// Text facing the camera, centred on position; characterSize is the line height in metres.
struct TextDraw {
  std::string text;
  Vector3 position{0, 0, 0};
  Color color{};
  float characterSize = 0.5f;
  const Font* font = nullptr;  // nullptr: the default font
};

struct RenderFrame {
  RenderCamera camera;
  RenderLight light;
  RenderEnvironment environment;
  std::vector<MeshDraw> meshes;
  std::vector<TextDraw> texts;
  std::vector<const ParticleEmitter*> particles;
};

// The passes of a frame, in the order they run, for per-pass timing.
enum class RenderPass {
  Shadows,  // the sun's shadow maps
  Opaque,   // opaque meshes, lit
  Sky,      // the sky behind them
  Blended,  // transparent meshes
  Effects,  // particles and 3D text
  Finish,   // multisamples resolved, scaled up to the window, edge filter
  Overlay,  // the 2D UI
  Present,  // the window's swap: the frame copied out to the screen
};
constexpr size_t kRenderPassCount = 8;
const char* RenderPassName(RenderPass pass);  // lower case, one word: "shadows", "opaque", ...

struct RenderStats {
  int drawCalls = 0;  // every pass, the shadow maps' included
  int triangles = 0;
  int shadowDrawCalls = 0;  // of those, the shadow maps'
  int shadowTriangles = 0;
  int culled = 0;         // meshes outside the view
  int shadowCasters = 0;  // meshes drawn into the shadow map
  int particles = 0;
  // Samples the opaque, sky and blended passes shaded (pixels, times the multisamples), as the
  // driver counted them a frame or two ago.
  int shadedSamples = 0;
  // Milliseconds each pass took, by RenderPass; zeros unless the renderer's pass timer is on.
  std::array<double, kRenderPassCount> passMilliseconds{};
  // The process's CPU milliseconds in each pass (every driver thread), timed the same way.
  std::array<double, kRenderPassCount> passCpuMilliseconds{};
};

}  // namespace spokes
