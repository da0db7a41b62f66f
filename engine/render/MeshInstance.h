#pragma once
// What each copy of a mesh in an instanced draw reads per instance: where it stands (its model
// matrix) and how its normals turn (the inverse transpose of the matrix's linear part). The
// renderer packs these for every object it draws; meshes read them at attribute locations
// kFirstLocation on (four vec4 columns, then three vec3 columns).
#include "engine/math/MathTypes.h"

namespace spokes {

struct MeshInstance {
  static constexpr unsigned kFirstLocation = 3;  // after position, normal and colour
  static constexpr unsigned kLocations = 7;

  Matrix4x4 model{1};
  glm::mat3 normal{1};

  static MeshInstance Of(const Matrix4x4& model) {
    glm::mat3 linear(model);
    return {model, glm::transpose(glm::inverse(linear))};
  }
};

static_assert(sizeof(MeshInstance) == 25 * sizeof(float), "packed as the vertex layout reads it");

}  // namespace spokes
