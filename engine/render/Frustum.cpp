/*
 * Tests bounding spheres against six inward-facing planes. For each plane, dot(normal, point) plus
 * w is the signed distance, positive inside; PlanesOf scales normals to unit length so that it
 * compares directly with a radius.
 */
#include "engine/render/Frustum.h"

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"

namespace spokes::Frustum {

FrustumPlanes PlanesOf(const Matrix4x4& m) {
  // glm indexes columns first, so a row is gathered across the four columns.
  auto row = [&](int i) { return Vector4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  FrustumPlanes p = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                     row(3) - row(1), row(3) + row(2), row(3) - row(2)};
  for (Vector4& plane : p) plane /= glm::length(Vector3(plane));
  return p;
}

bool SphereVisible(const FrustumPlanes& planes, const WorldSphere& s) {
  for (const Vector4& p : planes) {
    if (glm::dot(Vector3(p), s.center) + p.w < -s.radius) return false;
  }
  return true;
}

bool SweepVisible(const FrustumPlanes& planes, const WorldSphere& s, Vector3 direction) {
  for (const Vector4& p : planes) {
    const Vector3 n(p);
    // A sphere of radius 1 lying 5 outside a plane is kept if the direction heads inward, and
    // rejected if it runs parallel or away.
    if (glm::dot(n, s.center) + p.w < -s.radius && glm::dot(n, direction) <= 0) return false;
  }
  return true;
}

FrustumPlanes WithFar(const FrustumPlanes& planes, Vector3 eye, Vector3 forward, float distance) {
  FrustumPlanes p = planes;
  const Vector3 n = -glm::normalize(forward);
  // Slot 5 is the far plane in the order PlanesOf fills.
  p[5] = Vector4(n, -glm::dot(n, eye + glm::normalize(forward) * distance));
  return p;
}

WorldSphere BoundsOf(const Matrix4x4& model, Vector3 lo, Vector3 hi) {
  Vector3 center(model * Vector4((lo + hi) * 0.5f, 1));
  float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                          glm::length(Vector3(model[2]))});
  return {center, glm::length(hi - lo) * 0.5f * scale};
}

WorldSphere BoundsOf(const MeshDraw& d) {
  return BoundsOf(d.model, d.mesh->boundsMin(), d.mesh->boundsMax());
}

}  // namespace spokes::Frustum
