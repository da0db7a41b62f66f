/*
 * Collects vertices, triangles and chunk starts in a mesh it holds, then completes it in Finish.
 * The flat helpers and Box go through Vertex and Triangle, so they all take the current colour.
 * Finish turns the shape, closes the chunks, computes bounds and moves the mesh out, so it has to
 * be the last call on a builder.
 */
#include "engine/render/MeshBuilder.h"

namespace spokes {

MeshBuilder::MeshBuilder(std::string name) : mesh_(std::make_shared<Mesh>()) {
  mesh_->name = std::move(name);
}

uint32_t MeshBuilder::Vertex(Vector3 position, Vector3 normal) {
  mesh_->vertices.push_back({position, normal, color});
  return static_cast<uint32_t>(mesh_->vertices.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
  mesh_->indices.insert(mesh_->indices.end(), {a, b, c});
}

void MeshBuilder::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  Triangle(a, b, c);
  Triangle(a, c, d);
}

void MeshBuilder::FlatTriangle(Vector3 a, Vector3 b, Vector3 c) {
  // The cross product points out of the face for this winding; its length, twice the triangle's
  // area, is near 0 when the corners fall on a line and could not be normalised.
  Vector3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  if (len < 1e-12f) return;  // degenerate: contributes nothing visible
  n /= len;
  Triangle(Vertex(a, n), Vertex(b, n), Vertex(c, n));
}

void MeshBuilder::FlatQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
  // Summing both triangles' unnormalised normals weights them by area, so a slightly bent quad
  // gets one average normal and a quad with one collapsed half still gets a usable one.
  Vector3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
  float len = glm::length(n);
  if (len < 1e-12f) return;
  n /= len;
  Quad(Vertex(a, n), Vertex(b, n), Vertex(c, n), Vertex(d, n));
}

void MeshBuilder::Box(Vector3 center, Vector3 h, const glm::mat3& basis) {
  // Turns corner signs into a point: with half size (1, 2, 3), no offset and no rotation, (-1, 1,
  // -1) becomes (-1, 2, -3).
  auto p = [&](float x, float y, float z) {
    return center + basis * Vector3(x * h.x, y * h.y, z * h.z);
  };
  // Each face listed so that cross(b - a, c - a) points out of the box.
  FlatQuad(p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1));      // +y
  FlatQuad(p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));  // -y
  FlatQuad(p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1));      // +x
  FlatQuad(p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));  // -x
  FlatQuad(p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));      // +z
  FlatQuad(p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1));  // -z
}

void MeshBuilder::BeginChunk() {
  auto first = static_cast<uint32_t>(mesh_->indices.size());
  // Two calls with no triangle between them leave one chunk.
  if (!mesh_->chunks.empty() && mesh_->chunks.back().firstIndex == first) return;  // still empty
  mesh_->chunks.push_back({first, 0, {}, {}});
}

std::shared_ptr<Mesh> MeshBuilder::Finish(int axis) {
  if (axis == 0 || axis == 2) {
    // Proper rotations only, so the winding stays outward: y -> x is -90 degrees about z,
    // y -> z is +90 degrees about x.
    auto turn = [axis](Vector3 v) {
      // The built-up direction (0, 1, 0) becomes (1, 0, 0) for axis 0 and (0, 0, 1) for axis 2.
      return axis == 0 ? Vector3(v.y, -v.x, v.z) : Vector3(v.x, -v.z, v.y);
    };
    for (MeshVertex& v : mesh_->vertices) {
      v.position = turn(v.position);
      v.normal = turn(v.normal);
    }
  }
  auto& chunks = mesh_->chunks;
  // A chunk ends where the next begins: starts 0, 12 and 30 in 36 indices give counts 12, 18 and
  // 6. This runs after the turn so the bounds fit the final positions.
  for (size_t i = 0; i < chunks.size(); ++i) {
    uint32_t end = i + 1 < chunks.size() ? chunks[i + 1].firstIndex
                                         : static_cast<uint32_t>(mesh_->indices.size());
    Mesh::Chunk& c = chunks[i];
    c.indexCount = end - c.firstIndex;
    for (uint32_t k = c.firstIndex; k < end; ++k) {
      Vector3 p = mesh_->vertices[mesh_->indices[k]].position;
      c.boundsMin = k == c.firstIndex ? p : glm::min(c.boundsMin, p);
      c.boundsMax = k == c.firstIndex ? p : glm::max(c.boundsMax, p);
    }
  }
  // A BeginChunk with no triangles after it leaves an empty chunk whose bounds were never set.
  std::erase_if(chunks, [](const Mesh::Chunk& c) { return c.indexCount == 0; });
  mesh_->MarkChanged();
  return std::move(mesh_);
}

}  // namespace spokes
