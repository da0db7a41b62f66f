/*
 * Checks which mode wins when two surfaces that combine their values differently meet.
 */
#include "engine/physics/SurfaceMaterial.h"

#include <gtest/gtest.h>

namespace spokes {
namespace {

TEST(SurfaceMaterial, CombinesTwoValuesByTheStrongerMode) {
  using C = PhysicMaterialCombine;
  struct Case {
    C a, b;
    float expected;  // for values 0.2 and 0.8
  };
  // From weakest to strongest: Average, Minimum, Multiply, Maximum. Minimum with Multiply thus
  // gives 0.2 * 0.8 = 0.16.
  const Case cases[] = {
      {C::Average, C::Average, 0.5f},  {C::Minimum, C::Minimum, 0.2f},
      {C::Maximum, C::Maximum, 0.8f},  {C::Multiply, C::Multiply, 0.16f},
      {C::Average, C::Minimum, 0.2f},  {C::Minimum, C::Multiply, 0.16f},
      {C::Maximum, C::Multiply, 0.8f}, {C::Average, C::Maximum, 0.8f},
  };
  // Swapping the surfaces must not change the result.
  for (const Case& c : cases) {
    EXPECT_NEAR(CombineSurfaceValues(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f);
    EXPECT_NEAR(CombineSurfaceValues(0.8f, c.b, 0.2f, c.a), c.expected, 1e-6f);
  }
}

}  // namespace
}  // namespace spokes
