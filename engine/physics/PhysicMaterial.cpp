#include "engine/physics/PhysicMaterial.h"

namespace spokes {
namespace {
// Scene files name materials; the first use of a name makes it.
const bool kLoaderRegistered = [] {
  Assets::RegisterLoader<PhysicMaterial>(
      [](const std::string& name) { return std::make_shared<PhysicMaterial>(name); });
  return true;
}();
}  // namespace
}  // namespace spokes
