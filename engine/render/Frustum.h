#pragma once
// View volumes as six planes and objects as bounding spheres, for skipping what a pass cannot see.
#include <array>

#include "engine/math/MathTypes.h"

namespace spokes {

struct MeshDraw;

using FrustumPlanes = std::array<Vector4, 6>;  // normals point inward, unit length

struct WorldSphere {
  Vector3 center{0, 0, 0};
  float radius = 0;
};

namespace Frustum {

// The six planes of a view-projection's volume.
FrustumPlanes PlanesOf(const Matrix4x4& viewProjection);
bool SphereVisible(const FrustumPlanes& planes, const WorldSphere& sphere);
// Whether the sphere, dragged without end along `direction` (its shadow, for the sun's way),
// can meet the volume: false only when the whole sweep stays outside one of the planes.
bool SweepVisible(const FrustumPlanes& planes, const WorldSphere& sphere, Vector3 direction);
// The planes with the far one moved to `distance` metres ahead of `eye` along `forward`.
FrustumPlanes WithFar(const FrustumPlanes& planes, Vector3 eye, Vector3 forward, float distance);
// The sphere around a model-space box as `model` places it (scaled by its largest axis).
WorldSphere BoundsOf(const Matrix4x4& model, Vector3 lo, Vector3 hi);
WorldSphere BoundsOf(const MeshDraw& draw);

}  // namespace Frustum

}  // namespace spokes
