#pragma once
// Where the sun's shadow map looks: an orthographic box around the part of the camera's view
// within the shadow distance. The box moves in whole shadow-map texels so shadow edges do not
// crawl while the camera moves.
#include "engine/math/MathTypes.h"

namespace spokes {

struct RenderCamera;

struct ShadowFit {
  Matrix4x4 viewProjection{1};  // world to the shadow map's clip space
  Vector3 center{0, 0, 0};      // middle of the shadowed sphere
  float radius = 0;             // metres
  float texelSize = 0;          // metres per shadow-map texel
  // Metres from the camera that the map shadows; farther on every receiver is in full sun (the
  // shadows fade out before it).
  float reach = 0;

  static ShadowFit Compute(const RenderCamera& camera, float aspect, Vector3 lightDirection,
                           float shadowDistance, int mapSize);
};

}  // namespace spokes
