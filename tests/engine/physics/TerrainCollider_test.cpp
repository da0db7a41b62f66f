/*
 * Checks that a terrain's SampleHeight agrees with rays cast down onto it, through a running
 * engine and scene.
 */
#include "engine/physics/TerrainCollider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace spokes {
namespace {

TEST(TerrainCollider, SampledHeightMatchesWhatRaysHitAcrossBothTrianglesOfEachCell) {
  Engine engine;
  engine.AddSystem(std::make_unique<PhysicsSystem>());
  Scene& scene = engine.CreateScene("Hills");
  engine.SetActiveScene(scene);
  GameObject* go = GameObject::Create("Terrain", &scene);
  go->transform()->SetPosition({-10, 1, -10});
  // Must exist before the component is added, to catch the message logged then.
  LogCapture errors;
  auto* terrain = go->AddComponent<TerrainCollider>();
  // Until it has heights, a terrain made in code collides with nothing, and says so.
  EXPECT_TRUE(
      errors.Contains("TerrainCollider on 'Terrain': height field resolution 0 is below 2"));
  std::vector<float> heights;
  for (int z = 0; z < 9; ++z)
    for (int x = 0; x < 9; ++x)
      heights.push_back(0.5f + 0.5f * std::sin(x * 1.3f) * std::cos(z * 0.9f));
  terrain->SetHeights(9, {16, 3, 16}, heights);
  Physics::SyncTransforms();
  // Cells are 16 / 8 = 2 m wide. Strides of 1.37 and 1.91 drift across them, so both triangles get
  // sampled.
  for (float x = 0.3f; x < 16; x += 1.37f)
    for (float z = 0.1f; z < 16; z += 1.91f) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast({-10 + x, 20, -10 + z}, {0, -1, 0}, hit)) << x << "," << z;
      // SampleHeight takes and returns values relative to the object, hence the 1 for its height.
      EXPECT_NEAR(hit.point.y, 1 + terrain->SampleHeight(x, z), 2e-3f) << x << "," << z;
    }
}

}  // namespace
}  // namespace spokes
