/*
 * Checks that ValidateShape names what is wrong with a shape, or returns an empty string for a
 * usable one, and that volumes are right.
 */
#include "engine/physics/ShapeDesc.h"

#include <gtest/gtest.h>

namespace spokes {
namespace {

TEST(ShapeDesc, RejectsMeshesAndHeightFieldsThatWouldReadOutOfBounds) {
  auto mesh = [](std::vector<Vector3> v, std::vector<uint32_t> i) {
    return ShapeDesc::Mesh(std::make_shared<TriangleMeshData>(TriangleMeshData{v, i}));
  };
  // `count` is separate from `res` so that a field can be one sample short: 8 for 3 x 3.
  auto field = [](int res, size_t count, Vector3 size) {
    return ShapeDesc::Terrain(std::make_shared<HeightFieldData>(
        HeightFieldData{res, size, std::vector<float>(count, 0.5f)}));
  };
  std::vector<Vector3> tri{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  struct Case {
    ShapeDesc shape;
    const char* problem;  // part of the message, or "" when valid
  };
  const Case cases[] = {
      {mesh(tri, {0, 1, 2}), ""},
      {mesh(tri, {}), "no triangles"},
      {mesh(tri, {0, 1}), "multiple of 3"},
      {mesh(tri, {0, 1, 3}), "refers to vertex 3 of 3"},
      {ShapeDesc::Mesh(nullptr), "no data"},
      {field(3, 9, {10, 2, 10}), ""},
      {field(3, 8, {10, 2, 10}), "expected 9"},
      {field(1, 1, {10, 2, 10}), "below 2"},
      {field(3, 9, {0, 2, 10}), "positive"},
      {ShapeDesc::Capsule(0.5f, 2, 3), "direction 3"},
      {ShapeDesc::Box({1, NAN, 1}), "finite"},
  };
  for (const Case& c : cases) {
    std::string problem = ValidateShape(c.shape);
    // Valid shapes need their own branch, because searching for "" succeeds in any message.
    if (*c.problem == 0)
      EXPECT_EQ(problem, "");
    else
      EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
  }
}

TEST(ShapeDesc, VolumeOfACapsuleCountsBothCaps) {
  EXPECT_NEAR(ShapeDesc::Capsule(1, 2, 1).Volume(), 4.18879f, 1e-4f);  // just the two caps
  // The height includes the caps: 4 less two radii of 1 leaves a cylinder 2 long, adding 2 * pi.
  EXPECT_NEAR(ShapeDesc::Capsule(1, 4, 1).Volume(), 4.18879f + 6.28319f, 1e-4f);
  // A negative size counts by its magnitude.
  EXPECT_NEAR(ShapeDesc::Box({-2, 3, 4}).Volume(), 24, 1e-5f);
}

}  // namespace
}  // namespace spokes
