/*
 * Picks one combine mode for two touching surfaces and applies it to their values; swapping the
 * surfaces gives the same result.
 */
#include "engine/physics/SurfaceMaterial.h"

#include <algorithm>

namespace spokes {
namespace {
// The enum's own numbers put Multiply below Minimum, so strength is ranked separately here.
int Priority(PhysicMaterialCombine mode) {
  switch (mode) {
    case PhysicMaterialCombine::Average:
      return 0;
    case PhysicMaterialCombine::Minimum:
      return 1;
    case PhysicMaterialCombine::Multiply:
      return 2;
    case PhysicMaterialCombine::Maximum:
      return 3;
  }
  return 0;
}
}  // namespace

float CombineSurfaceValues(float a, PhysicMaterialCombine modeA, float b,
                           PhysicMaterialCombine modeB) {
  // Minimum with 0.2 against Multiply with 0.5 multiplies, giving 0.1.
  PhysicMaterialCombine mode = Priority(modeA) >= Priority(modeB) ? modeA : modeB;
  switch (mode) {
    case PhysicMaterialCombine::Average:
      return 0.5f * (a + b);
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
  }
  return 0.5f * (a + b);
}

}  // namespace spokes
