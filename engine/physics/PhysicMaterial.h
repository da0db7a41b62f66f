#pragma once
// A shared physics material asset. Assets::Load<PhysicMaterial>("Tyre") gives every caller the same
// object (a name never seen before makes a default material of that name), so friction written to
// it each step reaches every collider that uses it.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/physics/SurfaceMaterial.h"

namespace spokes {

class PhysicMaterial : public Asset, public SurfaceMaterial {
 public:
  PhysicMaterial() = default;
  explicit PhysicMaterial(std::string materialName) { name = std::move(materialName); }
};

}  // namespace spokes
