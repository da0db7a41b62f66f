#include "engine/render/ShadowFit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/RenderFrame.h"

namespace spokes {

ShadowFit ShadowFit::Compute(const RenderCamera& camera, float aspect, Vector3 lightDirection,
                             float shadowDistance, int mapSize) {
  ShadowFit fit;
  float nearD = camera.nearClipPlane;
  float farD = std::max(std::min(shadowDistance, camera.farClipPlane), nearD + 0.01f);
  fit.reach = farD;
  float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f), tanX = tanY * aspect;
  // The sphere around the view slice [near, far]: its centre on the view axis where the near and
  // far corners are equally distant (or at the far plane for wide views).
  float k = tanX * tanX + tanY * tanY;
  float centerD = std::min(farD, 0.5f * (nearD + farD) * (1 + k));
  auto cornerDistance = [&](float d) {
    return std::sqrt((d - centerD) * (d - centerD) + d * d * k);
  };
  fit.radius = std::max(cornerDistance(nearD), cornerDistance(farD));
  fit.radius = std::ceil(fit.radius);  // whole metres: the box size stays put as the view turns

  Vector3 forward = camera.rotation * Vector3(0, 0, 1);
  fit.center = camera.position + forward * centerD;

  Vector3 dir = glm::normalize(lightDirection);
  Vector3 up = std::abs(dir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // The light's axes through the world origin, so the texel grid is fixed in the world and the
  // box can be snapped to it.
  Matrix4x4 view = glm::lookAt(Vector3(0), dir, up);
  fit.texelSize = 2 * fit.radius / static_cast<float>(std::max(mapSize, 1));
  Vector3 c(view * Vector4(fit.center, 1));
  float sx = std::floor(c.x / fit.texelSize) * fit.texelSize;
  float sy = std::floor(c.y / fit.texelSize) * fit.texelSize;
  // Casters up to 100 m toward the sun from the sphere still throw shadows into it.
  float depth = -c.z;
  Matrix4x4 projection = glm::ortho(sx - fit.radius, sx + fit.radius, sy - fit.radius,
                                    sy + fit.radius, depth - fit.radius - 100, depth + fit.radius);
  fit.viewProjection = projection * view;
  return fit;
}

}  // namespace spokes
