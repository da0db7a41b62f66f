/*
 * Keeps a mesh twice: as the two editable lists, and as shared mesh data built from them on first
 * need for Describe. Both SetMesh overloads refresh the two together, raise changed_ and then call
 * Rebuild, while TakeShapeChange reports the flag once and lowers it. Edits made straight to the
 * lists do not reach data_ once it exists.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/FieldVisitor.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(MeshCollider);

void MeshCollider::Fields(FieldVisitor& v) {
  Collider::Fields(v);
  v.Field("vertices", vertices);
  v.Field("triangles", triangles);
}

void MeshCollider::SetMesh(std::vector<Vector3> meshVertices, std::vector<int> meshTriangles) {
  vertices = std::move(meshVertices);
  triangles = std::move(meshTriangles);
  data_.reset();
  changed_ = true;
  Rebuild();
}

// A null mesh empties both lists and leaves data_ null, so Data() later builds an empty mesh.
void MeshCollider::SetMesh(std::shared_ptr<const TriangleMeshData> mesh) {
  vertices = mesh ? mesh->vertices : std::vector<Vector3>{};
  triangles.assign(mesh ? mesh->indices.begin() : std::vector<uint32_t>::const_iterator{},
                   mesh ? mesh->indices.end() : std::vector<uint32_t>::const_iterator{});
  // Moved last because the lists above are still copied from it.
  data_ = std::move(mesh);
  changed_ = true;
  Rebuild();
}

std::shared_ptr<const TriangleMeshData> MeshCollider::Data() const {
  if (!data_) {
    auto d = std::make_shared<TriangleMeshData>();
    d->vertices = vertices;
    d->indices.reserve(triangles.size());
    // A negative index is as wrong as one past the end: make it one past the end.
    for (int i : triangles)
      d->indices.push_back(i < 0 ? static_cast<uint32_t>(vertices.size())
                                 : static_cast<uint32_t>(i));
    data_ = std::move(d);
  }
  return data_;
}

ShapeDesc MeshCollider::Describe(const Vector3& lossyScale) const {
  return ShapeDesc::Mesh(Data(), lossyScale);
}

bool MeshCollider::TakeShapeChange() {
  bool changed = changed_;
  changed_ = false;
  return changed;
}

}  // namespace spokes
