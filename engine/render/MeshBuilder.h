#pragma once
// Appends vertices and triangles to a mesh while shapes are generated. Everything is built around
// the y axis first; Finish() turns the shape onto the axis it was asked for.
#include <memory>

#include "engine/render/Mesh.h"

namespace spokes {

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name);

  Color color{};  // vertex colour given to the vertices added from now on

  uint32_t Vertex(Vector3 position, Vector3 normal);
  void Triangle(uint32_t a, uint32_t b, uint32_t c);
  // Two triangles a-b-c and a-c-d.
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // A flat-shaded quad or triangle with its own vertices and the face normal (low-poly facets).
  void FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
  void FlatTriangle(Vector3 a, Vector3 b, Vector3 c);
  // A box between two corners (any orientation given by the basis columns right/up/forward).
  void Box(Vector3 center, Vector3 halfSize, const glm::mat3& basis = glm::mat3(1));

  size_t vertexCount() const { return mesh_->vertices.size(); }
  // Starts a new chunk at the next triangle; chunk bounds are filled in by Finish().
  void BeginChunk();

  // axis: 0 = x, 1 = y (as built), 2 = z. Returns the finished mesh with its bounds.
  std::shared_ptr<Mesh> Finish(int axis = 1);

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace spokes
