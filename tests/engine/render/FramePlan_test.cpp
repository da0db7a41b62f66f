// What the frame plan hands each pass: here, which opaque batches still get the shadow lookup.
#include "engine/render/FramePlan.h"

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/CameraMath.h"
#include "engine/render/Material.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/Shapes.h"

namespace spokes {
namespace {

Matrix4x4 Ahead(float z) {
  return glm::translate(Matrix4x4(1), Vector3(0, 0, z));
}

class FramePlanShadows : public ::testing::Test {
 protected:
  FramePlanShadows() {
    frame.camera.farClipPlane = 500;
    view = Frustum::PlanesOf(CameraMath::Perspective(60, 16.0f / 9, 0.3f, 500) *
                             CameraMath::View(Vector3(0), Quaternion(1, 0, 0, 0)));
    fit = ShadowFit::Compute(frame.camera, 16.0f / 9, glm::normalize(Vector3(0.3f, -1, 0.4f)), 22,
                             1024);
  }
  // Whether the opaque batch of `mesh` gets the shadow lookup.
  bool Receives(const FramePlan& plan, const Mesh* mesh) const {
    for (const MeshBatch& b : plan.opaque)
      if (b.mesh == mesh) return b.receiveShadows;
    ADD_FAILURE() << "no opaque batch of that mesh";
    return false;
  }

  RenderFrame frame;
  FrustumPlanes view{};
  ShadowFit fit;
  MeshBatcher batcher;
  RenderStats stats;
  Material paint{Color(1, 1, 1)};
  // A 2 m cube (1.73 m to its corners), a second mesh of the same size, a 40 m slab.
  std::shared_ptr<Mesh> cube = Shapes::Box({2, 2, 2}), other = Shapes::Box({2, 2, 2});
  std::shared_ptr<Mesh> slab = Shapes::Box({40, 0.2f, 40});
};

TEST_F(FramePlanShadows, BatchesWhollyBeyondTheShadowsReachAreDrawnInFullSun) {
  EXPECT_FLOAT_EQ(fit.reach, 22);
  frame.meshes = {
      {cube.get(), &paint, Ahead(10)},   // well within
      {other.get(), &paint, Ahead(60)},  // far beyond
      {slab.get(), &paint, Ahead(50)},   // its near edge reaches back inside
  };
  FramePlan plan = PlanFrame(frame, view, &fit, nullptr, batcher, stats);
  EXPECT_TRUE(Receives(plan, cube.get()));
  EXPECT_FALSE(Receives(plan, other.get()));
  EXPECT_TRUE(Receives(plan, slab.get())) << "judged by its bounds' nearest point, not its middle";
  // A batch is as near as its nearest copy: one copy inside keeps the lookup for all.
  frame.meshes = {{other.get(), &paint, Ahead(60)}, {other.get(), &paint, Ahead(15)}};
  plan = PlanFrame(frame, view, &fit, nullptr, batcher, stats);
  EXPECT_TRUE(Receives(plan, other.get()));
}

TEST_F(FramePlanShadows, WhatNeverReceivesStaysSoAndNoMapLeavesTheFlagsAlone) {
  frame.meshes = {{cube.get(), &paint, Ahead(10), true, false}, {other.get(), &paint, Ahead(60)}};
  FramePlan plan = PlanFrame(frame, view, &fit, nullptr, batcher, stats);
  EXPECT_FALSE(Receives(plan, cube.get()));
  // Without shadows the lit program has no map to read; the flags are left as they were.
  plan = PlanFrame(frame, view, nullptr, nullptr, batcher, stats);
  EXPECT_TRUE(Receives(plan, other.get()));
  EXPECT_TRUE(plan.farCasters.empty());
}

TEST_F(FramePlanShadows, CastersWhoseShadowCannotFallIntoTheShadowedViewAreLeftOut) {
  // Each case: where a 2 m cube stands, the way the sunlight travels, and whether it casts. The
  // camera at the origin looks along +z; the map shadows the first 22 m of the view.
  struct Case {
    const char* name;
    Vector3 at;
    Vector3 light;
    bool casts;
  } cases[] = {
      {"in view", {0, 0, 10}, {0.3f, -1, 0.4f}, true},
      {"behind, the sun ahead: its shadow falls back", {0, 6, -8}, {0, -1, -0.6f}, false},
      {"behind and up, the sun behind: its shadow falls ahead", {0, 6, -8}, {0, -1, 0.8f}, true},
      {"behind and low: its shadow falls under the view", {0, 0, -8}, {0, -1, 0.8f}, false},
      {"above the view, its shadow falls down into it", {0, 14, 10}, {0, -1, 0.1f}, true},
      {"off to the left, the light going further left", {-15, 0, 6}, {-0.6f, -1, 0}, false},
      {"off to the left, the light going right", {-15, 0, 6}, {0.8f, -1, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame.light.enabled = true;
    frame.light.direction = glm::normalize(c.light);
    ShadowFit map = ShadowFit::Compute(frame.camera, 16.0f / 9, frame.light.direction, 22, 1024);
    frame.meshes = {{cube.get(), &paint, glm::translate(Matrix4x4(1), c.at)}};
    FramePlan plan = PlanFrame(frame, view, &map, &map, batcher, stats);
    EXPECT_EQ(plan.farCasters.size(), c.casts ? 1u : 0u);
    EXPECT_EQ(plan.nearCasters.size(), c.casts ? 1u : 0u);
  }
}

}  // namespace
}  // namespace spokes
