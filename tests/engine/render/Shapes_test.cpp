/*
 * Checks generated meshes by their geometry alone: winding, normals, bounds, triangle counts and
 * shared vertices. The closed solids run through one table, where each row pairs a builder with
 * its expected bounds and a rule for finding a point inside. Wheels and height fields have their
 * own tests, because their spokes, chunks and skirts need other measures. The last test feeds a
 * hand-made mesh bad indices and reads the logged reasons.
 */
#include "engine/render/Shapes.h"
#include "engine/log/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace spokes {
namespace {

// One row of the solids table. The mesh is built only when make is called, so a failure while
// building falls under the row's name in the trace.
struct ShapeCase {
  const char* name;
  std::function<std::shared_ptr<Mesh>()> make;
  Vector3 boundsMin, boundsMax;
  // Where "inside" is for a surface point: the outward direction is point - Inside(point).
  std::function<Vector3(Vector3)> inside;
};

Vector3 Origin(Vector3) {
  return Vector3(0);
}

// Nearest point on a ring of the given radius around the axis (0 x, 1 y, 2 z) through the origin.
std::function<Vector3(Vector3)> RingCenter(float radius, int axis) {
  // Dropping the axis component and rescaling gives the middle of the tube: with radius 1 around
  // x, (0.2, 0, 1) maps to (0, 0, 1), leaving (0.2, 0, 0) as outward. A point on the axis has no
  // direction to scale, so it gets the origin instead of a division by zero.
  return [=](Vector3 p) {
    Vector3 flat = p;
    flat[axis] = 0;
    float len = glm::length(flat);
    return len > 0 ? flat / len * radius : Vector3(0);
  };
}

// Nearest point on the axis segment (for capsules: the segment between the cap centres).
std::function<Vector3(Vector3)> AxisSegment(int axis, float half) {
  // With half 0.75 along z, a cap point at z = 1 clamps to 0.75 and its outward direction leans
  // along the axis, while a point at z = 0.3 keeps its z and points straight out from the side.
  return [=](Vector3 p) {
    Vector3 c(0);
    c[axis] = std::clamp(p[axis], -half, half);
    return c;
  };
}

// The inside rule must suit the shape. A ramp's slope passes through the origin, which would make
// the dot product there zero and count as inward, so it uses a lower point. A torus cannot use the
// origin either: the faces around its hole point towards it.
std::vector<ShapeCase> Cases() {
  return {
      {"box",
       [] {
         return Shapes::Box({2, 1, 4});
       },
       {-1, -0.5f, -2},
       {1, 0.5f, 2},
       Origin},
      {"ramp",
       [] {
         return Shapes::Ramp({2, 1, 4});
       },
       {-1, -0.5f, -2},
       {1, 0.5f, 2},
       [](Vector3) { return Vector3(0, -0.2f, 0.6f); }},
      {"cylinder along y",
       [] { return Shapes::Cylinder(0.5f, 2, 16, 1); },
       {-0.5f, -1, -0.5f},
       {0.5f, 1, 0.5f},
       Origin},
      {"cylinder along x",
       [] { return Shapes::Cylinder(0.3f, 0.05f, 24, 0); },
       {-0.025f, -0.3f, -0.3f},
       {0.025f, 0.3f, 0.3f},
       Origin},
      {"sphere",
       [] { return Shapes::Sphere(1.5f, 20); },
       {-1.5f, -1.5f, -1.5f},
       {1.5f, 1.5f, 1.5f},
       Origin},
      {"capsule along z",
       [] { return Shapes::Capsule(0.25f, 2, 16, 2); },
       {-0.25f, -0.25f, -1},
       {0.25f, 0.25f, 1},
       AxisSegment(2, 0.75f)},
      {"cone",
       [] { return Shapes::Cone(1, 2, 12, 1); },
       {-1, -1, -1},
       {1, 1, 1},
       [](Vector3) { return Vector3(0, -0.5f, 0); }},
      {"torus across x",
       [] { return Shapes::Torus(1, 0.2f, 24, 8, 0); },
       {-0.2f, -1.2f, -1.2f},
       {0.2f, 1.2f, 1.2f},
       RingCenter(1, 0)},
      {"chain ring",
       [] { return Shapes::ChainRing(0.1f, 0.01f, 32, 0); },
       {-0.005f, -0.108f, -0.108f},
       {0.005f, 0.108f, 0.108f},
       Origin},
  };
}

// An ASSERT that fails here ends the whole test, so the shapes after it go unchecked; the counted
// faults let the loop carry on.
TEST(Shapes, NormalsAreUnitLengthAndFacesPointOutward) {
  for (const ShapeCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    auto mesh = c.make();
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->valid());
    ASSERT_GT(mesh->triangleCount(), 0u);
    for (const MeshVertex& v : mesh->vertices) {
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    int inward = 0, disagreeing = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      const MeshVertex& a = mesh->vertices[mesh->indices[i]];
      const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
      const MeshVertex& d = mesh->vertices[mesh->indices[i + 2]];
      // The cross product's direction follows the winding and its length is twice the area, so one
      // vector serves the degenerate, inward and normal checks.
      Vector3 face = glm::cross(b.position - a.position, d.position - a.position);
      ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
      Vector3 center = (a.position + b.position + d.position) / 3.0f;
      // Zero counts as a fault too: a face seen edge-on from the inside point proves nothing about
      // its winding.
      if (glm::dot(face, center - c.inside(center)) <= 0) ++inward;
      for (const MeshVertex* v : {&a, &b, &d}) {
        if (glm::dot(face, v->normal) <= 0) ++disagreeing;
      }
    }
    EXPECT_EQ(inward, 0) << "triangles wound inward";
    EXPECT_EQ(disagreeing, 0) << "vertex normals facing away from their triangle";
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(mesh->boundsMin()[k], c.boundsMin[k], 1e-3f) << "axis " << k;
      EXPECT_NEAR(mesh->boundsMax()[k], c.boundsMax[k], 1e-3f) << "axis " << k;
    }
  }
}

TEST(Shapes, SegmentCountsSetTheTessellation) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    size_t triangles;
  };
  // Worked for the cylinder of 10 segments: 10 side quads give 20 triangles and each cap a fan of
  // 10, so 40 in all. Asking for 1 segment gives the count for 3, which is 12.
  const Case cases[] = {
      {"box: two per face", Shapes::Box({1, 1, 1}), 12},
      {"ramp: three quads and two sides", Shapes::Ramp({1, 1, 1}), 8},
      {"cylinder: side quads and two cap fans", Shapes::Cylinder(1, 1, 10, 1), 10 * 2 + 10 * 2},
      {"cone: side and base", Shapes::Cone(1, 1, 10, 1), 10 + 10},
      {"torus: a quad per ring and tube step", Shapes::Torus(1, 0.1f, 12, 6, 1), 12 * 6 * 2},
      {"chain ring: a root and a tip per tooth, each a prism slice",
       Shapes::ChainRing(1, 0.1f, 10, 1), 10 * 2 * 4},
      {"too few segments are raised to three", Shapes::Cylinder(1, 1, 1, 1), 3 * 2 + 3 * 2},
  };
  for (const Case& c : cases) EXPECT_EQ(c.mesh->triangleCount(), c.triangles) << c.name;
}

TEST(Shapes, SphereAndCapsuleHaveNoPoleSlivers) {
  // The pole rows are fans, not quads with a collapsed edge: nothing degenerate is emitted
  // (checked above) and a capsule is a sphere with a cylinder band.
  auto sphere = Shapes::Sphere(1, 16);
  auto capsule = Shapes::Capsule(1, 3, 16, 1);
  // The band adds one quad for each of the 16 segments, so 32 triangles; the two caps together
  // match the sphere.
  EXPECT_EQ(capsule->triangleCount(), sphere->triangleCount() + 16 * 2);
  auto squat = Shapes::Capsule(1, 1, 16, 1);  // shorter than its caps: just a sphere
  EXPECT_EQ(squat->triangleCount(), sphere->triangleCount());
  // The length of 1 gives way to the two caps of radius 1, so the top stays at y = 1 rather than
  // 0.5.
  EXPECT_NEAR(squat->boundsMax().y, 1, 1e-4f);
}

TEST(Shapes, SpokedWheelReachesTheRimAndLiesAcrossItsAxle) {
  auto wheel = Shapes::SpokedWheel(0.35f, 0.015f, 0.1f, 32, 32, 0);
  ASSERT_TRUE(wheel && wheel->valid());
  // The rim's radius plus its tube's: 0.35 + 0.015.
  EXPECT_NEAR(wheel->boundsMax().y, 0.365f, 2e-3f);
  EXPECT_NEAR(wheel->boundsMin().z, -0.365f, 2e-3f);
  EXPECT_NEAR(wheel->boundsMax().x, 0.05f, 2e-3f) << "hub width along the x axle";
  auto bare = Shapes::SpokedWheel(0.35f, 0.015f, 0.1f, 0, 32, 0);
  // Subtracting the wheel without spokes cancels rim and hub. Each rod is three quads, six
  // triangles, with no triangles left over for end caps.
  EXPECT_EQ(wheel->triangleCount() - bare->triangleCount(), 32u * 6u)
      << "a three-sided rod per spoke";
  // Every face turns the way its smooth normals point, so no spoke or rim face is culled away
  // from the side it is seen from.
  int disagreeing = 0;
  for (size_t i = 0; i < wheel->indices.size(); i += 3) {
    const MeshVertex& a = wheel->vertices[wheel->indices[i]];
    const MeshVertex& b = wheel->vertices[wheel->indices[i + 1]];
    const MeshVertex& c = wheel->vertices[wheel->indices[i + 2]];
    const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
    for (const MeshVertex* v : {&a, &b, &c})
      if (glm::dot(face, v->normal) <= 0) ++disagreeing;
  }
  EXPECT_EQ(disagreeing, 0);
  // Neighbouring faces share their vertices: a flat list would hold three per triangle.
  EXPECT_LT(wheel->vertices.size(), wheel->triangleCount()) << "vertices shared between faces";
}

TEST(Shapes, HeightFieldFollowsTheSamplesAndVariesItsColour) {
  // 3x3 grid over 10 x 10 m, centre sample raised to 0.5 of a 4 m height.
  std::vector<float> h(9, 0.0f);
  h[4] = 0.5f;
  auto ground = Shapes::HeightField(h, 3, {10, 4, 10});
  ASSERT_TRUE(ground);
  ASSERT_EQ(ground->chunks.size(), 2u) << "one block and its coarse stand-in";
  const Mesh::Chunk& block = ground->chunks[0];
  // Three samples a side make two cells a side, and each cell is two triangles: 8 in all.
  EXPECT_EQ(block.indexCount / 3, 2u * 2u * 2u);
  // The field starts at its corner instead of being centred, so x and z run from 0 to 10. The
  // raised sample stands 0.5 * 4 = 2 m high.
  EXPECT_EQ(block.boundsMin, Vector3(0, 0, 0));
  EXPECT_EQ(block.boundsMax, Vector3(10, 2, 10));
  for (const MeshVertex& v : ground->vertices) EXPECT_GT(v.normal.y, 0) << "faces point up";

  std::vector<float> flat(64 * 64, 0.0f);
  auto plain = Shapes::HeightField(flat, 64, {100, 1, 100});
  // The limits start crossed so that the first vertex sets both. With all samples equal, neither
  // height nor slope can account for a spread in green.
  float lo = 1, hi = 0;
  for (const MeshVertex& v : plain->vertices) {
    lo = std::min(lo, v.color.g);
    hi = std::max(hi, v.color.g);
  }
  EXPECT_GT(hi - lo, 0.05f) << "flat ground still shows colour variation";
}

TEST(Shapes, HeightFieldChunksHaveCoarseStandInsOnTheSameSamples) {
  // 33 x 33 samples of rolling ground over 64 m: four blocks of 16 x 16 cells.
  const int n = 33;
  std::vector<float> h(n * n);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x)
      h[z * n + x] = 0.5f + 0.4f * std::sin(x * 0.9f) * std::cos(z * 0.7f);
  auto ground = Shapes::HeightField(h, n, {64, 6, 64});
  ASSERT_TRUE(ground && ground->valid());
  ASSERT_EQ(ground->chunks.size(), 8u);
  // 64 m over 32 cells is 2 m a cell, so a block is 32 m wide and the switch lies at 48 m.
  EXPECT_NEAR(ground->coarseBeyond, 1.5f * 16 * 2, 1e-4f) << "a block and a half";
  // Finds the sample under a vertex by rounding, so x = 6 is column 3, and returns its height in
  // metres. The checks inside catch a vertex standing between samples, which rounding alone would
  // hide.
  auto sampleHeight = [&](Vector3 p) {
    const int x = static_cast<int>(std::lround(p.x / 2)),
              z = static_cast<int>(std::lround(p.z / 2));
    EXPECT_NEAR(p.x, x * 2.0f, 1e-4f) << "every vertex stands over a sample";
    EXPECT_NEAR(p.z, z * 2.0f, 1e-4f) << "every vertex stands over a sample";
    return h[z * n + x] * 6;
  };
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const Mesh::Chunk& fine = ground->chunks[i];
    EXPECT_FALSE(fine.standIn);
    // A negative link would turn into a huge index in the cast below, so the test stops here
    // first.
    ASSERT_GE(fine.coarse, 0);
    const Mesh::Chunk& coarse = ground->chunks[static_cast<size_t>(fine.coarse)];
    EXPECT_TRUE(coarse.standIn);
    EXPECT_LT(coarse.indexCount * 2, fine.indexCount) << "well under half the triangles";
    for (int k : {0, 2}) {
      EXPECT_NEAR(coarse.boundsMin[k], fine.boundsMin[k], 1e-4f) << "the same ground, axis " << k;
      EXPECT_NEAR(coarse.boundsMax[k], fine.boundsMax[k], 1e-4f) << "the same ground, axis " << k;
    }
    // On the samples, or straight below them (the skirt filling the crack to a full block).
    int on = 0, below = 0;
    // Walks the indices, so a shared vertex is counted once per use. That is enough, as the totals
    // only have to be above zero.
    for (uint32_t k = coarse.firstIndex; k < coarse.firstIndex + coarse.indexCount; ++k) {
      const Vector3 p = ground->vertices[ground->indices[k]].position;
      const float sample = sampleHeight(p);
      if (std::abs(p.y - sample) < 1e-4f) {
        ++on;
      } else {
        EXPECT_LT(p.y, sample) << "only skirts leave the samples, hanging below them";
        ++below;
      }
    }
    EXPECT_GT(on, 0);
    EXPECT_GT(below, 0);
  }
}

TEST(Shapes, HeightFieldRejectsMismatchedSamples) {
  // Nine samples are needed for 3 x 3, a single sample spans no cell, and a width of zero leaves
  // no ground.
  EXPECT_EQ(Shapes::HeightField(std::vector<float>(8), 3, {1, 1, 1}), nullptr);
  EXPECT_EQ(Shapes::HeightField(std::vector<float>(1), 1, {1, 1, 1}), nullptr);
  EXPECT_EQ(Shapes::HeightField(std::vector<float>(4), 2, {0, 1, 1}), nullptr);
}

// One mesh goes through two failures and then a good list, so a rejection must not stick. Index 3
// is the first one past three vertices.
TEST(Mesh, MarkChangedRejectsIndicesPastTheVertices) {
  Mesh m;
  m.vertices.resize(3);
  m.indices = {0, 1, 3};
  LogCapture errors;
  EXPECT_FALSE(m.MarkChanged());
  EXPECT_FALSE(m.valid());
  EXPECT_TRUE(errors.Contains("index 3 points past its 3 vertices"));
  m.indices = {0, 1};
  EXPECT_FALSE(m.MarkChanged());
  EXPECT_TRUE(errors.Contains("2 indices do not make whole triangles"));
  m.indices = {0, 1, 2};
  EXPECT_TRUE(m.MarkChanged());
}

}  // namespace
}  // namespace spokes
