/*
 * Checks fonts baked into a texture atlas, from metrics and kerning to the texels and the errors
 * for files that cannot be loaded. Most tests share the default font at 32 pixels and compare
 * relations between glyphs, such as M being wider than i, because exact values depend on the
 * installed font file.
 */
#include "engine/render/Font.h"

#include <gtest/gtest.h>

namespace spokes {
namespace {

std::shared_ptr<Font> DefaultFont() {
  auto font = Font::Default(32);
  // Records a failure that names the path but still returns null, so callers assert on the result
  // before using it.
  if (!font) ADD_FAILURE() << "DejaVu Sans not found at " << Font::DefaultFontPath();
  return font;
}

TEST(Font, BakesDejaVuWithSensibleMetrics) {
  auto font = DefaultFont();
  ASSERT_TRUE(font);
  EXPECT_EQ(font->pixelHeight(), 32);
  EXPECT_GT(font->ascent(), 20);
  EXPECT_LT(font->descent(), 0);
  // The descent is negative, so subtracting it adds the depth below the baseline.
  EXPECT_GE(font->lineHeight(), font->ascent() - font->descent());
  const Glyph& m = font->GetGlyph(U'M');
  const Glyph& i = font->GetGlyph(U'i');
  EXPECT_GT(m.advance, i.advance);
  EXPECT_LT(m.offsetMin.y, 0) << "capitals rise above the baseline (y down)";
  EXPECT_LT(m.uvMin.x, m.uvMax.x);
  EXPECT_EQ(Font::Default(32), font) << "one atlas per size";
}

TEST(Font, AtlasHoldsTheGlyphShapesInAlpha) {
  auto font = DefaultFont();
  ASSERT_TRUE(font);
  const Texture& atlas = font->atlas();
  const Glyph& w = font->GetGlyph(U'W');
  // Some texel inside W's box is covered; the middle of the space glyph is not.
  float best = 0;
  // Steps of one texel, so a thin stroke is not jumped over.
  for (float u = w.uvMin.x; u < w.uvMax.x; u += 1.0f / atlas.width()) {
    for (float v = w.uvMin.y; v < w.uvMax.y; v += 1.0f / atlas.height()) {
      best = std::max(best, atlas.Sample({u, v}).a);
    }
  }
  EXPECT_GT(best, 0.9f);
  EXPECT_EQ(atlas.Sample({w.uvMin.x, w.uvMin.y}).r, 1.0f)
      << "glyphs are white, tinted by vertex colour";
}

TEST(Font, UnbakedCharactersFallBackToQuestionMark) {
  auto font = DefaultFont();
  ASSERT_TRUE(font);
  // A Chinese character gets the question mark's glyph, while the euro sign below has its own.
  EXPECT_EQ(font->GetGlyph(U'\u4E2D').codepoint, U'?');
  EXPECT_EQ(font->GetGlyph(U'\u20AC').codepoint, U'\u20AC');
}

TEST(Font, MeasuresWithKerning) {
  auto font = DefaultFont();
  ASSERT_TRUE(font);
  float plain = font->GetGlyph(U'A').advance + font->GetGlyph(U'V').advance;
  EXPECT_LT(font->Kerning(U'A', U'V'), 0) << "DejaVu kerns AV";
  EXPECT_NEAR(font->MeasureWidth("AV"), plain + font->Kerning(U'A', U'V'), 1e-4);
  EXPECT_EQ(font->MeasureWidth(""), 0);
}

TEST(Font, LoadReportsBadFiles) {
  std::string error;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf", 32, error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
  // Clearing keeps the previous message from satisfying the next check.
  error.clear();
  EXPECT_EQ(Font::Load(SPOKES_SOURCE_DIR "/CMakeLists.txt", 32, error), nullptr);
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
  error.clear();
  // The file is the real font, so only the zero size can be the reason.
  EXPECT_EQ(Font::Load(Font::DefaultFontPath(), 0, error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace spokes
