// Grouping the frame's meshes into instanced draws: what may share a draw, in which order the
// draws come, and what each copy reads.
#include "engine/render/MeshBatcher.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraMath.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Shapes.h"

namespace spokes {
namespace {

using G = MeshBatcher::Grouping;

Matrix4x4 At(float x, float z = 10) {
  return glm::translate(Matrix4x4(1), Vector3(x, 0, z));
}

// A camera at the origin looking along +z.
FrustumPlanes AheadView() {
  Matrix4x4 vp = CameraMath::Perspective(60, 16.0f / 9, 0.3f, 500) *
                 CameraMath::View(Vector3(0), Quaternion(1, 0, 0, 0));
  return Frustum::PlanesOf(vp);
}

class MeshBatching : public ::testing::Test {
 protected:
  std::vector<MeshBatch> Batch(const std::vector<MeshDraw>& draws, G grouping) {
    std::vector<const MeshDraw*> list;
    for (const MeshDraw& d : draws) list.push_back(&d);
    return batcher.Add(list, grouping, AheadView());
  }
  // The x of each instance of a batch, in order.
  std::vector<float> Xs(const MeshBatch& b) const {
    std::vector<float> xs;
    for (int i = 0; i < b.instanceCount; ++i)
      xs.push_back(batcher.instances()[b.firstInstance + i].model[3].x);
    return xs;
  }

  MeshBatcher batcher;
  std::shared_ptr<Mesh> post = Shapes::Box({0.1f, 1, 0.1f}), rail = Shapes::Box({0.05f, 0.1f, 5});
  Material paint{Color(1, 1, 1)}, bark{Color(0.4f, 0.3f, 0.2f)};
};

TEST_F(MeshBatching, CopiesOfAMeshWithOneLookShareADrawInTheOrderTheyCame) {
  Matrix4x4 mirrored = glm::scale(At(9), Vector3(-1, 1, 1));
  std::vector<MeshDraw> draws = {
      {post.get(), &paint, At(1)},
      {rail.get(), &paint, At(2)},
      {post.get(), &paint, At(3)},
      {post.get(), &bark, At(4)},
      {post.get(), &paint, At(5)},
      {post.get(), &paint, mirrored},
      {post.get(), &paint, At(7), true, false},
  };
  batcher.Begin();
  std::vector<MeshBatch> b = Batch(draws, G::ByLook);
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(Xs(b[0]), (std::vector<float>{1, 3, 5})) << "posts in white";
  EXPECT_EQ(b[0].mesh, post.get());
  EXPECT_EQ(b[0].material, &paint);
  EXPECT_EQ(Xs(b[1]), (std::vector<float>{2})) << "the rail";
  EXPECT_EQ(b[2].material, &bark);
  EXPECT_TRUE(b[3].mirrored) << "a mirrored post turns its triangles the other way";
  EXPECT_FALSE(b[0].mirrored);
  EXPECT_FALSE(b[4].receiveShadows);
  EXPECT_TRUE(b[0].receiveShadows);
  EXPECT_EQ(batcher.instances().size(), draws.size()) << "every draw one instance, none twice";
}

TEST_F(MeshBatching, ShadowCastersGroupByMeshAloneAndBlendedOnesOnlyWithTheirNeighbours) {
  std::vector<MeshDraw> draws = {
      {post.get(), &paint, At(1)},
      {post.get(), &paint, At(2)},
      {post.get(), &bark, At(3)},
      {post.get(), &paint, At(4)},
  };
  batcher.Begin();
  std::vector<MeshBatch> casters = Batch(draws, G::ByMesh);
  ASSERT_EQ(casters.size(), 1u);
  EXPECT_EQ(Xs(casters[0]), (std::vector<float>{1, 2, 3, 4}));
  // Far-to-near order must hold for blending: white, bark, white again.
  std::vector<MeshBatch> blended = Batch(draws, G::Consecutive);
  ASSERT_EQ(blended.size(), 3u);
  EXPECT_EQ(Xs(blended[0]), (std::vector<float>{1, 2}));
  EXPECT_EQ(Xs(blended[1]), (std::vector<float>{3}));
  EXPECT_EQ(Xs(blended[2]), (std::vector<float>{4}));
  // Both calls' instances stay side by side in the one list the renderer uploads.
  EXPECT_EQ(batcher.instances().size(), 8u);
  EXPECT_EQ(blended[0].firstInstance, 4u);
  batcher.Begin();
  EXPECT_TRUE(batcher.instances().empty()) << "a new frame starts empty";
}

TEST_F(MeshBatching, AChunkedGroundDrawsOnlyTheChunksInView) {
  // 64 x 64 m of ground around the camera, in 16 x 16-cell chunks of 1 m cells.
  const int n = 65;
  std::shared_ptr<Mesh> ground =
      Shapes::HeightField(std::vector<float>(n * n, 0.0f), n, {64, 1, 64});
  ASSERT_EQ(ground->chunks.size(), 32u) << "16 blocks, each with its coarse stand-in";
  std::vector<MeshDraw> draws = {
      {ground.get(), &paint, glm::translate(Matrix4x4(1), Vector3(-32, -1, -32))},
      {post.get(), &paint, At(0)},
  };
  batcher.Begin();
  std::vector<MeshBatch> b = Batch(draws, G::ByLook);
  int chunks = 0;
  for (const MeshBatch& batch : b) {
    if (batch.mesh != ground.get()) continue;
    ++chunks;
    EXPECT_EQ(batch.instanceCount, 1);
    EXPECT_GE(batch.chunk, 0);
    EXPECT_FALSE(ground->chunks[static_cast<size_t>(batch.chunk)].standIn) << "nothing is far";
    EXPECT_EQ(batch.firstInstance, b.front().firstInstance) << "one instance for every chunk";
  }
  // Looking along +z from the middle: the back rows are out of view, the front ones in.
  EXPECT_GT(chunks, 4);
  EXPECT_LT(chunks, 16);
  EXPECT_EQ(b.back().mesh, post.get());
  EXPECT_EQ(b.back().chunk, -1);
  EXPECT_EQ(b.front().nearest, 0) << "with no eye given";
  // Given the eye, the chunks come nearest first, each knowing how near its bounds come.
  const Vector3 eye(0, 0, 0);
  b = batcher.Add({&draws[0]}, G::ByLook, AheadView(), &eye);
  float last = 0;
  for (const MeshBatch& batch : b) {
    const Mesh::Chunk& c = ground->chunks[static_cast<size_t>(batch.chunk)];
    const Vector3 centre = Vector3(-32, -1, -32) + (c.boundsMin + c.boundsMax) * 0.5f;
    const float d = glm::distance(eye, centre);
    EXPECT_GE(d, last) << "chunk " << batch.chunk;
    last = d;
    const float radius = glm::length(c.boundsMax - c.boundsMin) * 0.5f;
    EXPECT_NEAR(batch.nearest, std::max(0.0f, d - radius), 1e-4f) << "chunk " << batch.chunk;
  }
  EXPECT_GT(b.back().nearest, b.front().nearest + 10);
}

TEST_F(MeshBatching, FarGroundIsDrawnInItsCoarseStandInsButNeverInTheShadowMaps) {
  // 512 x 512 m in 2 m cells: 32 m blocks, coarse beyond 48 m; the eye in the middle.
  const int n = 257;
  std::shared_ptr<Mesh> ground =
      Shapes::HeightField(std::vector<float>(n * n, 0.0f), n, {512, 1, 512});
  ASSERT_GT(ground->coarseBeyond, 0);
  const MeshDraw draw{ground.get(), &paint, glm::translate(Matrix4x4(1), Vector3(-256, -1, -256))};
  const Vector3 eye(0, 0, 0);
  batcher.Begin();
  int near = 0, far = 0;
  for (const MeshBatch& b : batcher.Add({&draw}, G::ByLook, AheadView(), &eye)) {
    const Mesh::Chunk& c = ground->chunks[static_cast<size_t>(b.chunk)];
    if (b.nearest > ground->coarseBeyond) {
      EXPECT_TRUE(c.standIn) << "beyond " << ground->coarseBeyond << " m: at " << b.nearest;
      ++far;
    } else {
      EXPECT_FALSE(c.standIn) << "within " << ground->coarseBeyond << " m: at " << b.nearest;
      ++near;
    }
  }
  EXPECT_GT(near, 0);
  EXPECT_GT(far, 0);
  // The shadow maps are planned without an eye: the ground they see is the one ridden on.
  for (const MeshBatch& b : batcher.Add({&draw}, G::ByMesh, AheadView()))
    EXPECT_FALSE(ground->chunks[static_cast<size_t>(b.chunk)].standIn);
}

TEST(MeshInstance, NormalsOfAStretchedObjectStayPerpendicularToItsSurface) {
  // Stretched 4x along x: a face slanted 45 degrees in the mesh ends up nearly facing up.
  MeshInstance i = MeshInstance::Of(glm::scale(Matrix4x4(1), Vector3(4, 1, 1)));
  Vector3 n = glm::normalize(i.normal * glm::normalize(Vector3(1, 1, 0)));
  Vector3 along = Vector3(i.model * Vector4(1, -1, 0, 0));  // a direction within that face
  EXPECT_NEAR(glm::dot(n, glm::normalize(along)), 0.0f, 1e-5f);
  EXPECT_GT(n.y, 0.95f);
}

}  // namespace
}  // namespace spokes
