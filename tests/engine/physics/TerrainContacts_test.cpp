// A wheel on a height field must meet the same ground as on a box floor of the same height: that
// comparison isolates faults in how its triangles are touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "engine/math/Euler.h"
#include "engine/physics/PhysicsWorld.h"

namespace spokes {
namespace {

constexpr float kDt = 0.02f;
constexpr float kRadius = 0.35f;

enum class Ground { Box, FlatField, FieldInBox };

// 97 x 97 samples over 192 m with its top at y = 0, as the off-road test track lays it.
void MakeGround(PhysicsWorld& world, Ground ground) {
  if (ground != Ground::FlatField)
    world.CreateCollider({ShapeDesc::Box({1000, 1, 1000})}, nullptr, {0, -0.5f, 0}, kIdentity);
  if (ground == Ground::Box) return;
  auto field = std::make_shared<HeightFieldData>();
  field->resolution = 97;
  field->size = {192, 0.16f, 192};
  field->heights.assign(97 * 97, 0.5f);
  world.CreateCollider({ShapeDesc::Terrain(field)}, nullptr, {-96, -0.08f, -96}, kIdentity);
}

struct Roll {
  float lowest = 1e9f, highest = -1e9f, fastestUp = 0;
  Vector3 finalVelocity{0, 0, 0};
};

// A wheel-sized ball set rolling at `speed` in direction `degrees` (0 = +z) from `from`.
Roll RollBall(Ground ground, float degrees, float speed, Vector3 from = {-20.3f, kRadius, 0.1f}) {
  PhysicsWorld world;
  MakeGround(world, ground);
  BodySettings wheel;
  wheel.mass = 1.4f;
  wheel.maxAngularVelocity = 1e9f;
  PhysicsBody* ball = world.CreateBody(wheel, from, kIdentity);
  world.CreateCollider({ShapeDesc::Sphere(kRadius)}, ball, {0, 0, 0}, kIdentity);
  const float a = degrees * 0.017453292f;
  const Vector3 direction(std::sin(a), 0, std::cos(a));
  ball->SetVelocity(direction * speed);
  ball->SetAngularVelocity(glm::cross(Vector3(0, 1, 0), direction) * (speed / kRadius));
  Roll r;
  for (int i = 0; i < 150; ++i) {
    world.Step(kDt);
    if (i < 10) continue;  // settling onto the ground
    r.lowest = std::min(r.lowest, ball->position().y);
    r.highest = std::max(r.highest, ball->position().y);
    r.fastestUp = std::max(r.fastestUp, ball->velocity().y);
  }
  r.finalVelocity = ball->velocity();
  return r;
}

TEST(TerrainContacts, ABallRollsOverAFlatHeightFieldAsOverABoxFloorInEveryDirection) {
  const Roll box = RollBall(Ground::Box, 0, 15);
  ASSERT_LT(box.highest - box.lowest, 0.01f);
  for (float degrees = 0; degrees < 180; degrees += 7.5f) {
    SCOPED_TRACE(degrees);
    const Roll onBox = RollBall(Ground::Box, degrees, 15);
    const Roll onField = RollBall(Ground::FlatField, degrees, 15);
    // Every triangle edge crossed used to kick the wheel up by up to a metre a second.
    EXPECT_LT(onField.fastestUp, 0.05f);
    EXPECT_NEAR(onField.highest, onBox.highest, 0.005f);
    EXPECT_NEAR(onField.lowest, onBox.lowest, 0.005f);
    EXPECT_LT(glm::length(onField.finalVelocity - onBox.finalVelocity), 0.05f);
  }
}

TEST(TerrainContacts, ABallRollsOffAndOntoAFieldLaidFlushInTheGroundWithoutAKick) {
  struct Case {
    const char* what;
    float degrees;
    Vector3 from;
  };
  const Case cases[] = {
      {"across the far edge", 0, {0, kRadius, 90}},
      {"onto the field from outside", 180, {0, kRadius, 102}},
      {"across a side at an angle", 60, {90, kRadius, 0}},
      {"onto the field across a corner", 225, {100, kRadius, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Roll r = RollBall(Ground::FieldInBox, c.degrees, 15, c.from);
    EXPECT_LT(r.fastestUp, 0.05f);
    EXPECT_LT(r.highest - r.lowest, 0.01f);
  }
}

// Something far above a height field is passed over without testing its triangles; it must still
// meet the ground at the very step it comes down onto it, wherever it stands on the field.
TEST(TerrainContacts, ABoxLoweredOntoABumpyFieldTouchesItWhenItReachesTheGround) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  auto field = std::make_shared<HeightFieldData>();
  field->resolution = 33;
  field->size = {64, 6, 48};  // cells of 2 m along x and 1.5 m along z
  for (int j = 0; j < 33; ++j)
    for (int i = 0; i < 33; ++i)
      field->heights.push_back(0.5f + 0.5f * std::sin(1.7f * i) * std::cos(2.3f * j));
  const Vector3 corner(-40, -2, 10);  // the field spans x -40..24, z 10..58
  PhysicsCollider* ground =
      world.CreateCollider({ShapeDesc::Terrain(field)}, nullptr, corner, kIdentity);
  struct Spot {
    float x, z;
    bool onField;
  };
  std::vector<Spot> spots = {{24.1f, 30, true}, {23.9f, 57.9f, true}, {26, 30, false}};
  for (float x = -38.3f; x < 24; x += 7.1f)
    for (float z = 11.2f; z < 58; z += 5.3f) spots.push_back({x, z, true});
  constexpr float kHalfHeight = 0.15f;
  constexpr float kSpeed = 0.25f;  // 5 mm a step
  for (const Spot& spot : spots) {
    SCOPED_TRACE(::testing::Message() << "at x " << spot.x << ", z " << spot.z);
    PhysicsBody* box = world.CreateBody({}, {spot.x, 6, spot.z}, Euler(0, 35, 0));
    PhysicsCollider* shape =
        world.CreateCollider({ShapeDesc::Box({0.3f, 0.3f, 0.6f})}, box, {0, 0, 0}, kIdentity);
    const std::pair<uint64_t, uint64_t> pair = std::minmax(ground->id(), shape->id());
    std::optional<float> gap;  // bottom of the box above its lowest contact point, at the touch
    for (int i = 0; i < 2000 && !gap && box->position().y > -3; ++i) {
      box->SetVelocity({0, -kSpeed, 0});
      box->SetAngularVelocity({0, 0, 0});
      world.Step(kDt);
      for (const ContactEvent& e : world.events()) {
        if (e.type != ContactEventType::CollisionEnter || std::make_pair(e.a, e.b) != pair)
          continue;
        float lowest = 1e9f;
        for (const ContactPoint& p : e.points) lowest = std::min(lowest, p.point.y);
        gap = box->position().y - kHalfHeight - lowest;
      }
    }
    EXPECT_EQ(gap.has_value(), spot.onField);
    if (gap) {
      // Bullet reports the touch a few centimetres in (the box's rounded margin); a box passed
      // over when it should not have been would be found sunk far deeper.
      EXPECT_GT(*gap, -0.05f);
      EXPECT_LT(*gap, 0.02f);
    }
    world.DestroyCollider(shape);
    world.DestroyBody(box);
  }
}

}  // namespace
}  // namespace spokes
