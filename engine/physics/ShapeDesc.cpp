/*
 * Builds shape descriptions, works out their volume and checks whether they can be built. Each
 * factory fills in only the fields its kind uses and leaves the rest at their defaults, so a
 * reader must look at kind first, as Volume and ValidateShape do. Meshes and height fields are
 * shared by pointer, not copied. The factories check nothing: a bad value comes to light only in
 * ValidateShape.
 */
#include "engine/physics/ShapeDesc.h"

#include <cmath>

namespace spokes {
namespace {
constexpr float kPi = 3.14159265358979f;
}

ShapeDesc ShapeDesc::Box(const Vector3& size) {
  ShapeDesc d;
  d.kind = ShapeKind::Box;
  d.size = size;
  return d;
}

ShapeDesc ShapeDesc::Sphere(float radius) {
  ShapeDesc d;
  d.kind = ShapeKind::Sphere;
  d.radius = radius;
  return d;
}

ShapeDesc ShapeDesc::Capsule(float radius, float height, int direction) {
  ShapeDesc d;
  d.kind = ShapeKind::Capsule;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  return d;
}

ShapeDesc ShapeDesc::Mesh(std::shared_ptr<const TriangleMeshData> mesh, const Vector3& scale) {
  ShapeDesc d;
  d.kind = ShapeKind::TriangleMesh;
  d.mesh = std::move(mesh);
  d.scale = scale;
  return d;
}

ShapeDesc ShapeDesc::Terrain(std::shared_ptr<const HeightFieldData> field) {
  ShapeDesc d;
  d.kind = ShapeKind::HeightField;
  d.heightField = std::move(field);
  return d;
}

float ShapeDesc::Volume() const {
  switch (kind) {
    case ShapeKind::Box:
      // Sizes may be negative, for instance from a mirrored scale, and still give a positive
      // volume.
      return std::fabs(size.x * size.y * size.z);
    case ShapeKind::Sphere:
      return 4.0f / 3.0f * kPi * std::pow(std::fabs(radius), 3.0f);
    case ShapeKind::Capsule: {
      float r = std::fabs(radius);
      // The height includes both caps, so the straight part is what two radii leave over. Radius
      // 0.5 and height 2 give a cylinder of length 1 and a volume of about 0.785 + 0.524 = 1.309.
      // A height below two radii leaves just the sphere.
      float cylinder = std::fmax(0.0f, std::fabs(height) - 2 * r);
      return kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
    }
    case ShapeKind::TriangleMesh:
    case ShapeKind::HeightField:
      return 0;
  }
  return 0;
}

// Stops at the first problem found. The order matters: a pointer is tested before it is followed,
// and counts are tested before the values they describe.
std::string ValidateShape(const ShapeDesc& shape) {
  auto finite = [](const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
  };
  switch (shape.kind) {
    case ShapeKind::Box:
      // Only infinities and NaN are refused; zero and negative sizes pass.
      if (!finite(shape.size)) return "box size is not a finite number";
      return {};
    case ShapeKind::Sphere:
      if (!std::isfinite(shape.radius)) return "sphere radius is not a finite number";
      return {};
    case ShapeKind::Capsule:
      if (!std::isfinite(shape.radius) || !std::isfinite(shape.height))
        return "capsule radius or height is not a finite number";
      if (shape.direction < 0 || shape.direction > 2)
        return "capsule direction " + std::to_string(shape.direction) + " is not 0, 1 or 2";
      return {};
    case ShapeKind::TriangleMesh: {
      if (!shape.mesh) return "triangle mesh has no data";
      const TriangleMeshData& m = *shape.mesh;
      if (m.indices.empty()) return "triangle mesh has no triangles";
      if (m.indices.size() % 3 != 0)
        return "triangle mesh has " + std::to_string(m.indices.size()) +
               " indices, not a multiple of 3";
      // Indices are unsigned, so this one comparison covers the whole range. With no vertices at
      // all, index 0 already fails it.
      for (size_t i = 0; i < m.indices.size(); ++i)
        if (m.indices[i] >= m.vertices.size())
          return "triangle mesh index " + std::to_string(i) + " refers to vertex " +
                 std::to_string(m.indices[i]) + " of " + std::to_string(m.vertices.size());
      for (const Vector3& v : m.vertices)
        if (!finite(v)) return "triangle mesh has a vertex that is not a finite number";
      return {};
    }
    case ShapeKind::HeightField: {
      if (!shape.heightField) return "height field has no data";
      const HeightFieldData& h = *shape.heightField;
      if (h.resolution < 2)
        return "height field resolution " + std::to_string(h.resolution) + " is below 2";
      // Widened before multiplying, because a resolution of 50000 squared is 2.5 billion, more
      // than a 32-bit int holds. The test above has already ruled out negative values.
      size_t expected = static_cast<size_t>(h.resolution) * static_cast<size_t>(h.resolution);
      if (h.heights.size() != expected)
        return "height field has " + std::to_string(h.heights.size()) + " heights, expected " +
               std::to_string(expected);
      // Written as !(x > 0) so that NaN fails too. The y size need only be finite, so a flat field
      // with y = 0 passes.
      if (!(h.size.x > 0) || !(h.size.z > 0) || !std::isfinite(h.size.x) ||
          !std::isfinite(h.size.y) || !std::isfinite(h.size.z))
        return "height field size must be positive and finite";
      for (float v : h.heights)
        if (!std::isfinite(v)) return "height field has a height that is not a finite number";
      return {};
    }
  }
  // Reached only when kind holds a number outside the enum.
  return "unknown shape kind";
}

}  // namespace spokes
