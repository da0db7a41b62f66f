/*
 * Checks the geometry and pixels behind camera-facing quads without drawing anything. Text and
 * particles are appended to plain vertex vectors, four vertices to a quad, and the tests measure
 * positions and texture coordinates there. The sprite sheet is checked by reading the alpha of
 * single texels.
 */
#include "engine/render/Billboards.h"

#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/ParticleEmitter.h"

namespace spokes {
namespace {

TEST(Billboards, TextIsCentredOnItsPointAndFacesTheCamera) {
  auto font = Font::Default(32);
  ASSERT_TRUE(font);
  BillboardView view;  // camera axes: x right, y up, looking along +z
  std::vector<BillboardVertex> v;
  Billboards::AppendText(*font, "Rider 1", {0, 2, 5}, 0.5f, Color::White(), view, v);
  EXPECT_EQ(v.size(), 6u * 4u) << "one quad per visible letter, none for the space";
  // The bounds start inside out, so the first vertex replaces both.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const BillboardVertex& p : v) {
    lo = glm::min(lo, p.position);
    hi = glm::max(hi, p.position);
  }
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 0, 0.05f);
  EXPECT_NEAR(lo.z, 5, 1e-5f);
  EXPECT_NEAR(hi.z, 5, 1e-5f) << "flat in the plane facing the camera";
  EXPECT_LT(hi.y - lo.y, 0.5f);
  // MeasureWidth is in font pixels. Dividing by the line height and multiplying by the 0.5 text
  // height turns it into world units.
  EXPECT_NEAR(hi.x - lo.x, font->MeasureWidth("Rider 1") * 0.5f / font->lineHeight(), 0.1f)
      << "as wide as the line's advances, give or take the first and last letters' bearings";
  // The top of a letter takes the top of its glyph in the atlas (pictures are y-down).
  EXPECT_LT(v[3].uv.y, v[0].uv.y);
  EXPECT_GT(v[3].position.y, v[0].position.y);

  std::vector<BillboardVertex> two;
  Billboards::AppendText(*font, "A\nB", {0, 0, 0}, 1.0f, Color::White(), view, two);
  ASSERT_EQ(two.size(), 8u);
  // Vertices 0 to 3 belong to "A" and 4 to 7 to "B", so this compares the same corner of both
  // letters.
  EXPECT_GT(two[0].position.y, two[4].position.y + 0.5f) << "the second line sits a line lower";
}

TEST(Billboards, StreaksLieAlongTheirMotion) {
  ParticlePreset rain = *ParticleEmitter::FindPreset("rain");
  // With no box and no random velocity, every drop falls straight down, which makes the expected
  // direction exact.
  rain.emitBox = {0, 0, 0};
  rain.emitOffset = {0, 0, 10};
  rain.velocityRandom = {0, 0, 0};
  rain.velocity = {0, -10, 0};
  rain.fadeIn = 0;
  rain.prewarm = false;
  ParticleEmitter e(rain);
  e.Play();
  e.Simulate(0.05f, Matrix4x4(1), 1);
  ASSERT_FALSE(e.particles().empty());
  std::vector<BillboardVertex> v;
  Billboards::AppendParticles(e, BillboardView{}, v);
  ASSERT_EQ(v.size(), e.particles().size() * 4);
  Vector3 along = v[1].position - v[0].position;  // the quad's first edge follows the motion
  Vector3 across = v[2].position - v[1].position;
  EXPECT_NEAR(std::abs(along.y), glm::length(along), 1e-4f) << "drawn along the fall";
  EXPECT_GT(glm::length(along), 10 * glm::length(across)) << "long and thin when falling fast";
}

TEST(Billboards, SpriteSheetCellsHoldTheirShapes) {
  int w = 0, h = 0;
  std::vector<uint8_t> px = Billboards::SpriteSheetPixels(w, h);
  ASSERT_EQ(px.size(), static_cast<size_t>(w) * h * 4);
  // Turns a fraction of a shape's cell into a texel of the whole sheet; the fourth of its four
  // bytes is the alpha.
  auto alphaAt = [&](int shape, float u, float v) {
    Vector2 lo, hi;
    Billboards::ShapeCell(shape, lo, hi);
    int x = static_cast<int>((lo.x + (hi.x - lo.x) * u) * w),
        y = static_cast<int>((lo.y + (hi.y - lo.y) * v) * h);
    return px[(static_cast<size_t>(y) * w + x) * 4 + 3];
  };
  for (int shape = 0; shape < 4; ++shape) EXPECT_GT(alphaAt(shape, 0.5f, 0.5f), 200) << shape;
  // This point is about 0.68 cell widths from the centre, outside a disc of radius 0.5.
  EXPECT_EQ(alphaAt(static_cast<int>(ParticleShape::SoftDisc), 0.02f, 0.02f), 0) << "round";
  EXPECT_EQ(alphaAt(static_cast<int>(ParticleShape::Square), 0.1f, 0.1f), 255) << "square";
}

}  // namespace
}  // namespace spokes
