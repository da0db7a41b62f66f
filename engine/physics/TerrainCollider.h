#pragma once
// Height-field ground. It covers x in [0, size.x] and z in [0, size.z] from the object's origin;
// heights[z * resolution + x] runs 0..1 of size.y.
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace spokes {

class TerrainCollider : public Collider {
  SPOKES_COMPONENT(TerrainCollider)

 public:
  int resolution = 0;  // samples along each side
  Vector3 size{1, 1, 1};
  std::vector<float> heights;

  void Fields(FieldVisitor& v) override;
  // Replaces the samples (also after editing the fields at run time).
  void SetHeights(int sideResolution, const Vector3& terrainSize, std::vector<float> samples);
  // Height of the surface above the object at local (x, z), by the same triangles physics uses.
  float SampleHeight(float x, float z) const;

 protected:
  ShapeDesc Describe(const Vector3& lossyScale) const override;
  bool TakeShapeChange() override;

 private:
  mutable std::shared_ptr<const HeightFieldData> data_;
  bool changed_ = true;
};

}  // namespace spokes
