#pragma once
// What a collider looks like, in the owning object's axes and already scaled to world size.
// Triangle meshes and height fields are static geometry (level ground, ramps); boxes, spheres and
// capsules may also belong to moving bodies.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/MathTypes.h"

namespace spokes {

enum class ShapeKind { Box, Sphere, Capsule, TriangleMesh, HeightField };

struct TriangleMeshData {
  std::vector<Vector3> vertices;
  std::vector<uint32_t> indices;  // three per triangle
};

// A square grid of resolution x resolution samples covering x in [0, size.x] and z in [0, size.z]
// from the owning object's origin. heights[z * resolution + x] is in 0..1 of size.y.
struct HeightFieldData {
  int resolution = 0;
  Vector3 size{1, 1, 1};
  std::vector<float> heights;
};

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  Vector3 size{1, 1, 1};   // box: full edge lengths
  float radius = 0.5f;     // sphere, capsule
  float height = 2.0f;     // capsule: end to end, caps included
  int direction = 1;       // capsule: 0 = x, 1 = y, 2 = z
  Vector3 scale{1, 1, 1};  // triangle mesh: applied to its vertices
  std::shared_ptr<const TriangleMeshData> mesh;
  std::shared_ptr<const HeightFieldData> heightField;

  static ShapeDesc Box(const Vector3& size);
  static ShapeDesc Sphere(float radius);
  static ShapeDesc Capsule(float radius, float height, int direction);
  static ShapeDesc Mesh(std::shared_ptr<const TriangleMeshData> mesh,
                        const Vector3& scale = {1, 1, 1});
  static ShapeDesc Terrain(std::shared_ptr<const HeightFieldData> field);

  bool isConcave() const {
    return kind == ShapeKind::TriangleMesh || kind == ShapeKind::HeightField;
  }
  float Volume() const;  // of the solid shapes; 0 for meshes and height fields
};

// Empty when the description can be built; otherwise what is wrong with it.
std::string ValidateShape(const ShapeDesc& shape);

}  // namespace spokes
