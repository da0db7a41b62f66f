/*
 * Builds view and projection matrices with glm and carries world points through them to window
 * pixels.
 */
#include "engine/render/CameraMath.h"

#include <glm/gtc/matrix_transform.hpp>

namespace spokes::CameraMath {

Matrix4x4 View(Vector3 position, Quaternion rotation) {
  Matrix4x4 cameraToWorld = glm::translate(Matrix4x4(1), position) * glm::mat4_cast(rotation);
  Matrix4x4 mirrorZ = glm::scale(Matrix4x4(1), Vector3(1, 1, -1));
  // The mirror has to act after the inverse, in camera space: a point 5 ahead of the camera has z
  // = 5 there and ends at -5.
  return mirrorZ * glm::inverse(cameraToWorld);
}

Matrix4x4 Perspective(float fieldOfView, float aspect, float nearClip, float farClip) {
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Vector3 WorldToScreen(const Matrix4x4& view, const Matrix4x4& projection, Vector2 windowSize,
                      Vector3 worldPoint) {
  Vector4 eye = view * Vector4(worldPoint, 1);
  Vector4 clip = projection * eye;
  float w = clip.w != 0 ? clip.w : 1e-6f;
  Vector2 ndc(clip.x / w, clip.y / w);
  // Screen y runs down, so ndc.y = 1 gives 0, the top edge.
  return {(ndc.x * 0.5f + 0.5f) * windowSize.x, (0.5f - ndc.y * 0.5f) * windowSize.y, -eye.z};
}

}  // namespace spokes::CameraMath
