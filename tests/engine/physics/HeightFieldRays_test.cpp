// Ray casts against an unturned height field are answered from its grid; a turned field still
// goes through Bullet's own ray test. The same ground laid both ways (the second field turned
// half round with its samples mirrored, so every cell splits along the same diagonal) must give
// the same hit, at the same distance, with the same normal, for every kind of ray a wheel, a
// camera or a probe casts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace spokes {
namespace {

constexpr int kResolution = 33;
const Vector3 kFieldSize{64, 6, 64};       // 2 m cells, up to 6 m of relief
const Vector3 kFieldCorner{-20, -2, -30};  // where sample (0, 0) stands at height 0

// Rough ground: every cell's four corners off one plane, so the way each cell is split into two
// triangles decides what a ray meets. `turned`: the same ground from a field turned 180 degrees
// about y, its sample (0, 0) at the far corner.
void MakeRoughField(PhysicsWorld& world, bool turned) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> height(0, 1);
  auto field = std::make_shared<HeightFieldData>();
  field->resolution = kResolution;
  field->size = kFieldSize;
  for (int i = 0; i < kResolution * kResolution; ++i) field->heights.push_back(height(random));
  if (!turned) {
    world.CreateCollider({ShapeDesc::Terrain(field)}, nullptr, kFieldCorner, kIdentity);
    return;
  }
  std::reverse(field->heights.begin(), field->heights.end());  // (i, j) -> (n-1-i, n-1-j)
  world.CreateCollider({ShapeDesc::Terrain(field)}, nullptr,
                       kFieldCorner + Vector3(kFieldSize.x, 0, kFieldSize.z),
                       glm::angleAxis(glm::radians(180.0f), Vector3(0, 1, 0)));
}

struct RayFamily {
  const char* name;
  float minLength, maxLength;
  Vector3 direction;    // before a small random tilt; zero: any direction
  float startAbove;     // start this far above the ground below the start (negative: under it)
  bool reaches = true;  // whether the family's rays are meant to meet the ground
};

TEST(HeightFieldRays, MeetTheGroundAsBulletsOwnRayTestDoes) {
  PhysicsWorld world, turnedWorld;
  MakeRoughField(world, false);
  MakeRoughField(turnedWorld, true);
  const RayFamily families[] = {
      {"wheel rays straight down", 0.4f, 0.9f, {0, -1, 0}, 0.5f},
      {"wheel rays of a tilted bike", 0.4f, 0.9f, {0.3f, -1, 0.2f}, 0.4f},
      {"wheel rays that stop short of the ground", 0.1f, 0.3f, {0, -1, 0}, 0.5f, false},
      {"probes from high up", 8, 14, {0, -1, 0}, 7},
      {"slanting rays across several cells", 4, 9, {1, -0.3f, 0.6f}, 1.5f},
      {"rays from under the ground", 1, 3, {0, 1, 0}, -0.8f},
      {"rays in any direction", 0.5f, 6, {0, 0, 0}, 0.5f},
  };
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0, 1);
  std::uniform_real_distribution<float> onField(-6, 70);  // reaches past both edges
  for (const RayFamily& family : families) {
    int hits = 0;
    for (int n = 0; n < 400; ++n) {
      Vector3 from(kFieldCorner.x + onField(random), 0, kFieldCorner.z + onField(random));
      RayHitInfo below;
      const bool overField =
          turnedWorld.Raycast(from + Vector3(0, 50, 0), Vector3(0, -1, 0), below, 100);
      from.y = (overField ? below.point.y : kFieldCorner.y) + family.startAbove;
      Vector3 direction = family.direction;
      if (direction == Vector3(0)) direction = {unit(random) - 0.5f, unit(random) - 0.5f, 0.3f};
      direction =
          glm::normalize(direction + 0.05f * Vector3(unit(random) - 0.5f, 0, unit(random) - 0.5f));
      const float length = family.minLength + (family.maxLength - family.minLength) * unit(random);
      const std::string where = std::string(family.name) + ", ray " + std::to_string(n);

      RayHitInfo expected;
      const bool bulletFound = turnedWorld.Raycast(from, direction, expected, length);
      RayHitInfo hit;
      const bool found = world.Raycast(from, direction, hit, length);
      ASSERT_EQ(found, bulletFound) << where;
      const std::vector<RayHitInfo> all = world.RaycastAll(from, direction, length);
      ASSERT_EQ(all.size(), found ? 1u : 0u) << where;
      if (!found) continue;
      ++hits;
      // Bullet's answer on the turned field carries the rounding of its turned frame.
      EXPECT_NEAR(hit.distance, expected.distance, 1e-4f * (1 + expected.distance)) << where;
      EXPECT_NEAR(glm::distance(hit.normal, expected.normal), 0, 1e-4f) << where;
      EXPECT_NEAR(all[0].distance, hit.distance, 1e-6f) << where;
    }
    // A family meant to meet the ground must really meet it, or it proves nothing.
    if (family.reaches)
      EXPECT_GT(hits, 40) << family.name;
    else
      EXPECT_EQ(hits, 0) << family.name;
  }
}

TEST(HeightFieldRays, ARayFromBelowMeetsTheUndersideFacingIt) {
  PhysicsWorld world;
  auto field = std::make_shared<HeightFieldData>();
  field->resolution = 5;
  field->size = {8, 1, 8};
  field->heights.assign(25, 0.5f);  // flat, 0.5 m above its corner
  world.CreateCollider({ShapeDesc::Terrain(field)}, nullptr, {0, 0, 0}, kIdentity);
  RayHitInfo hit;
  ASSERT_TRUE(world.Raycast({3.3f, -1, 2.7f}, {0, 1, 0}, hit, 5));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, -1, 1e-5f);
  ASSERT_TRUE(world.Raycast({3.3f, 2, 2.7f}, {0, -1, 0}, hit, 5));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-5f);
  // Beside the field, and short of it: nothing.
  EXPECT_FALSE(world.Raycast({8.5f, 2, 2.7f}, {0, -1, 0}, hit, 5));
  EXPECT_FALSE(world.Raycast({3.3f, 2, 2.7f}, {0, -1, 0}, hit, 1.4f));
}

}  // namespace
}  // namespace spokes
