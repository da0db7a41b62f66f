/*
 * Pins down the camera's conventions by sending known world points through the view and projection
 * matrices. Expected pixels are worked out by hand from the field of view, so a flipped axis or a
 * wrong turning direction shows up as a point on the wrong side. Depth is checked separately, in
 * metres and after the perspective divide.
 */
#include "engine/render/CameraMath.h"

#include <gtest/gtest.h>

#include "engine/math/Euler.h"

namespace spokes {
namespace {

// Where world points land on a 200 x 100 window for a camera at the origin.
Vector3 OnScreen(Quaternion rotation, Vector3 world) {
  Matrix4x4 view = CameraMath::View(Vector3(0), rotation);
  // The 60 degrees span the window's height, and the aspect of 2 matches 200 by 100. A point 2 up
  // at depth 10 lies 2 / (10 * tan 30) * 50, about 17.3 pixels, above the middle, at y 32.7.
  Matrix4x4 projection = CameraMath::Perspective(60, 2, 0.3f, 1000);
  return CameraMath::WorldToScreen(view, projection, {200, 100}, world);
}

TEST(CameraMath, GameAxesLandWhereThePlayerExpects) {
  struct Case {
    const char* what;
    Quaternion rotation;
    Vector3 world;
    Vector3 screen;  // x, y in pixels (top-left origin), z metres ahead
  };
  const Case cases[] = {
      {"straight ahead is the middle", kIdentity, {0, 0, 10}, {100, 50, 10}},
      {"+x is right",
       kIdentity,
       {2, 0, 10},
       {100 + 2 / (10 * std::tan(glm::radians(30.0f))) * 50, 50, 10}},
      {"+y is up (smaller y on screen)",
       kIdentity,
       {0, 2, 10},
       {100, 50 - 2 / (10 * std::tan(glm::radians(30.0f))) * 50, 10}},
      {"turned 90 to the right, +x is ahead", Euler(0, 90, 0), {10, 0, 0}, {100, 50, 10}},
      {"turned 90 to the right, +z is on the left", Euler(0, 90, 0), {1, 0, 10}, {-1, -1, 1}},
      {"pitched down 90, the ground below is ahead", Euler(90, 0, 0), {0, -10, 0}, {100, 50, 10}},
  };
  for (const Case& c : cases) {
    Vector3 s = OnScreen(c.rotation, c.world);
    // A negative x marks a case that only has to land in the left half; its other numbers are not
    // compared.
    if (c.screen.x < 0) {
      EXPECT_LT(s.x, 100) << c.what;
      continue;
    }
    EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.what;
    EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.what;
    EXPECT_NEAR(s.z, c.screen.z, 1e-3f) << c.what;
  }
}

TEST(CameraMath, PointsBehindTheCameraHaveNegativeDepth) {
  EXPECT_LT(OnScreen(kIdentity, {0, 0, -5}).z, 0);
}

TEST(CameraMath, DepthRunsFromNearToFarPlane) {
  Matrix4x4 vp =
      CameraMath::Perspective(60, 1, 0.3f, 1000) * CameraMath::View(Vector3(0), kIdentity);
  auto ndcZ = [&](float z) {
    Vector4 c = vp * Vector4(0, 0, z, 1);
    return c.z / c.w;
  };
  EXPECT_NEAR(ndcZ(0.3f), -1, 1e-4f);
  EXPECT_NEAR(ndcZ(1000), 1, 1e-3f);
  EXPECT_LT(ndcZ(10), ndcZ(20));
}

}  // namespace
}  // namespace spokes
