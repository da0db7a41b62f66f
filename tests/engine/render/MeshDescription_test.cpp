/*
 * Checks how a mesh description becomes a mesh. A bad value gives a null mesh and an error text
 * that opens with the name of the field, equal values give the same mesh object, and ten shape
 * names build into triangles. Each case starts from Of(), which sets the shape alone, and then
 * changes the fields it is about.
 */
#include "engine/render/MeshDescription.h"

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace spokes {
namespace {

MeshDescription Of(const char* shape) {
  MeshDescription d;
  d.shape = shape;
  return d;
}

TEST(MeshDescription, BadValuesNameTheirField) {
  struct Case {
    MeshDescription d;
    const char* field;
  };
  std::vector<Case> cases;
  cases.push_back({Of("cube"), "shape"});
  auto d = Of("cylinder");
  d.axis = 3;
  cases.push_back({d, "axis"});
  d = Of("box");
  d.size = {1, 0, 1};
  cases.push_back({d, "size"});
  d = Of("sphere");
  d.radius = 0;
  cases.push_back({d, "radius"});
  d = Of("cone");
  d.height = -1;
  cases.push_back({d, "height"});
  d = Of("torus");
  // A tube as thick as the ring's own radius is already refused, so the limit itself is out of
  // range.
  d.tubeRadius = d.radius;
  cases.push_back({d, "tubeRadius"});
  d = Of("cylinder");
  d.segments = 2;
  cases.push_back({d, "segments"});
  d = Of("chainRing");
  d.count = 2;
  cases.push_back({d, "count"});
  d = Of("heightField");
  // A resolution of 3 calls for 3 x 3 = 9 heights, and three are given.
  d.resolution = 3;
  d.heights = {0, 0, 0};
  cases.push_back({d, "heights"});
  d = Of("box");
  d.asset = "Coin";
  cases.push_back({d, "asset"});
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(c.d.Build(error), nullptr) << c.field;
    // Searching back from position 0 can match only at the very start of the text.
    EXPECT_EQ(error.rfind(c.field, 0), 0u) << "'" << error << "' should start with " << c.field;
  }
}

TEST(MeshDescription, EqualDescriptionsShareOneMesh) {
  std::string error;
  auto coin = Of("cylinder");
  coin.radius = 0.3f, coin.height = 0.05f, coin.axis = 2;
  auto a = coin.Build(error);
  auto b = coin.Build(error);
  // Two failed builds would both be null and compare equal, so a real mesh is required first.
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  coin.radius = 0.31f;
  EXPECT_NE(coin.Build(error), a);

  auto hills = Of("heightField");
  hills.resolution = 2;
  hills.heights = {0, 0, 0, 1};
  auto h1 = hills.Build(error);
  hills.heights = {0, 0, 1, 0};
  EXPECT_NE(hills.Build(error), h1) << "different heights, different ground";
}

TEST(MeshDescription, BuildsEveryShape) {
  for (const char* shape : {"box", "ramp", "cylinder", "capsule", "cone", "sphere", "torus",
                            "wheel", "chainRing", "heightField"}) {
    auto d = Of(shape);
    d.count = 12;
    d.resolution = 2;
    d.heights = {0, 0.5f, 0.5f, 1};
    std::string error;
    auto mesh = d.Build(error);
    ASSERT_TRUE(mesh) << shape << ": " << error;
    EXPECT_GT(mesh->triangleCount(), 0u) << shape;
  }
}

}  // namespace
}  // namespace spokes
