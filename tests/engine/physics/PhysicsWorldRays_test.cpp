// Ray casts against boxes are answered exactly, in the box's own axes; these cases pin where a
// ray enters a turned box, with which normal, and when it does not hit at all.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace spokes {
namespace {

Quaternion AboutY(float degrees) {
  return glm::angleAxis(glm::radians(degrees), Vector3(0, 1, 0));
}

struct BoxRayCase {
  const char* name;
  Quaternion rotation;  // of a 2 x 1 x 4 box at the origin
  Vector3 origin, direction;
  float maxDistance;
  bool hits;
  float distance;  // when it hits
  Vector3 normal;
};

TEST(PhysicsWorldRays, RaysEnterATurnedBoxThroughTheRightFace) {
  const float r2 = std::sqrt(2.0f);
  const Quaternion quarter = AboutY(90);  // long side along x: 4 x 1 x 2 in world axes
  const BoxRayCase cases[] = {
      {"straight down onto the top",
       quarter,
       {0.5f, 5, 0.5f},
       {0, -1, 0},
       100,
       true,
       4.5f,
       {0, 1, 0}},
      {"along -x onto the far end", quarter, {5, 0, 0}, {-1, 0, 0}, 100, true, 3, {1, 0, 0}},
      {"along +z onto the side", quarter, {1, 0.2f, -4}, {0, 0, 1}, 100, true, 3, {0, 0, -1}},
      {"slanting onto the top", quarter, {3, 3.5f, 0}, {-1, -1, 0}, 100, true, 3 * r2, {0, 1, 0}},
      {"a direction need not be unit length",
       quarter,
       {0, 5, 0},
       {0, -7, 0},
       100,
       true,
       4.5f,
       {0, 1, 0}},
      {"onto a face turned by 45 degrees",
       AboutY(45),
       {3, 0, 3},
       {-1, 0, -1},
       100,
       true,
       3 * r2 - 2,
       {1 / r2, 0, 1 / r2}},
      {"from inside", quarter, {0, 0, 0}, {0, -1, 0}, 100, false, 0, {}},
      {"beside the box, parallel to its side",
       quarter,
       {0, 5, 1.5f},
       {0, -1, 0},
       100,
       false,
       0,
       {}},
      {"short of the box", quarter, {0, 5, 0}, {0, -1, 0}, 4.4f, false, 0, {}},
      {"pointing away", quarter, {0, 5, 0}, {0, 1, 0}, 100, false, 0, {}},
  };
  for (const BoxRayCase& c : cases) {
    PhysicsWorld world;
    PhysicsCollider* box =
        world.CreateCollider({ShapeDesc::Box({2, 1, 4})}, nullptr, {0, 0, 0}, c.rotation);
    RayHitInfo hit;
    ASSERT_EQ(world.Raycast(c.origin, c.direction, hit, c.maxDistance), c.hits) << c.name;
    if (!c.hits) continue;
    EXPECT_EQ(hit.collider, box) << c.name;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    EXPECT_NEAR(glm::distance(hit.point, c.origin + glm::normalize(c.direction) * c.distance), 0,
                1e-4f)
        << c.name;
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-4f) << c.name;
  }
}

// The ground of a track is a box a kilometre across; a slanting ray must still find its top
// exactly, not a few centimetres early.
TEST(PhysicsWorldRays, SlantingRayFindsTheTopOfAKilometreWideBoxExactly) {
  PhysicsWorld world;
  world.CreateCollider({ShapeDesc::Box({1000, 1, 1000})}, nullptr, {0, -0.5f, 0}, kIdentity);
  const Vector3 directions[] = {{0.3f, -1, 0.2f}, {-0.7f, -0.4f, 0.5f}, {0, -1, 0}};
  for (const Vector3& d : directions) {
    RayHitInfo hit;
    ASSERT_TRUE(world.Raycast({3, 2, -1}, d, hit)) << d.x;
    EXPECT_NEAR(hit.point.y, 0, 1e-4f) << d.x;
    EXPECT_NEAR(hit.distance, 2 / -glm::normalize(d).y, 1e-4f) << d.x;
  }
}

// The nearest of several shapes wins whichever kind each is, and RaycastAll lists them all.
TEST(PhysicsWorldRays, BoxesAndOtherShapesOnOneRayAreOrderedByDistance) {
  PhysicsWorld world;
  PhysicsCollider* low =
      world.CreateCollider({ShapeDesc::Box({4, 1, 4})}, nullptr, {0, -0.5f, 0}, kIdentity);
  PhysicsCollider* ball =
      world.CreateCollider({ShapeDesc::Sphere(0.5f)}, nullptr, {0, 2, 0}, kIdentity);
  PhysicsCollider* high =
      world.CreateCollider({ShapeDesc::Box({1, 1, 1})}, nullptr, {0, 4, 0}, AboutY(30));
  RayHitInfo hit;
  ASSERT_TRUE(world.Raycast({0, 10, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, high);
  EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
  ASSERT_TRUE(world.Raycast({0, 3, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, ball);
  EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);

  auto all = world.RaycastAll({0, 10, 0}, {0, -1, 0});
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, high);
  EXPECT_EQ(all[1].collider, ball);
  EXPECT_EQ(all[2].collider, low);
  EXPECT_NEAR(all[2].distance, 10, 1e-4f);
}

}  // namespace
}  // namespace spokes
