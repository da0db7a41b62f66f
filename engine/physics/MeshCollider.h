#pragma once
// Static triangle mesh: ground, ramps and props of the levels. Scene files give `vertices` and
// `triangles` (three vertex indices each); code hands over generated meshes with SetMesh.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace spokes {

class MeshCollider : public Collider {
  SPOKES_COMPONENT(MeshCollider)

 public:
  std::vector<Vector3> vertices;  // in the object's own axes
  std::vector<int> triangles;

  void Fields(FieldVisitor& v) override;
  // Replaces the mesh (also after editing the two lists at run time).
  void SetMesh(std::vector<Vector3> meshVertices, std::vector<int> meshTriangles);
  void SetMesh(std::shared_ptr<const TriangleMeshData> mesh);

 protected:
  ShapeDesc Describe(const Vector3& lossyScale) const override;
  bool TakeShapeChange() override;

 private:
  std::shared_ptr<const TriangleMeshData> Data() const;
  mutable std::shared_ptr<const TriangleMeshData> data_;
  bool changed_ = true;
};

}  // namespace spokes
