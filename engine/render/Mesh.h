#pragma once
// Triangle geometry in game space (left-handed: x right, y up, z forward), kept on the CPU and
// copied to the GPU the first time it is drawn and after every change. Winding: for a triangle
// (a, b, c), cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/MathTypes.h"

namespace spokes {

struct MeshVertex {
  Vector3 position{0, 0, 0};
  Vector3 normal{0, 1, 0};
  Color color{};  // multiplied with the material colour (ground colour variation, painted parts)
};

class Mesh : public Asset {
 public:
  Mesh() = default;
  ~Mesh() override;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  // A run of triangles with its own bounds, so the renderer can skip the parts of a big mesh
  // (the ground) that are out of view. Empty: the mesh is drawn whole.
  struct Chunk {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Vector3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
    // The chunk (an index into chunks) drawn instead of this one once all of it lies farther
    // than coarseBeyond from the eye: the same ground in fewer triangles. -1: none.
    int coarse = -1;
    bool standIn = false;  // only ever drawn in another chunk's place
  };
  std::vector<Chunk> chunks;
  // Metres from the eye (as the mesh is drawn) beyond which chunks give way to their coarse
  // stand-ins; 0: never.
  float coarseBeyond = 0;

  size_t triangleCount() const { return indices.size() / 3; }
  Vector3 boundsMin() const { return boundsMin_; }
  Vector3 boundsMax() const { return boundsMax_; }

  // Call after editing vertices or indices: recomputes the bounds and schedules a new upload.
  // Returns false (and logs) when the indices are not whole triangles or point past the vertices;
  // such a mesh is not drawn.
  bool MarkChanged();
  bool valid() const { return valid_; }

  // Renderer side: draws `count` copies of the triangles (of one chunk when chunk >= 0) with the
  // current program, each copy reading its MeshInstance from `instanceBuffer`, starting at
  // instance `first`; uploads the mesh first if needed. Needs a current GL context; returns false
  // when there is nothing to draw.
  bool DrawInstances(unsigned instanceBuffer, size_t first, int count, int chunk = -1) const;

 private:
  bool Validate() const;
  bool Bind() const;  // uploads if needed and binds the vertex array
  void ReleaseGpu() const;

  Vector3 boundsMin_{0, 0, 0};
  Vector3 boundsMax_{0, 0, 0};
  uint64_t version_ = 1;
  mutable bool valid_ = true;

  mutable unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  mutable uint64_t uploadedVersion_ = 0;
  mutable uint64_t contextGeneration_ = 0;
};

}  // namespace spokes
