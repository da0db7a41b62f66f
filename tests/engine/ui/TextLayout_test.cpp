/*
 * Checks where TextLayout::Build puts glyphs: alignment, line breaks, kerning and decoding of
 * UTF-8 text. The fixed-width font keeps the sums simple: at size 10 a character advances 6, a
 * line is 10 high and the baseline lies 8 below its top. Build takes the text, size, alignment and
 * two corners of the rect, and returns glyph boxes in text order with y up. Blanks produce no box,
 * so an index into the glyphs counts visible characters only.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/FixedWidthFont.h"

namespace spokes {
namespace {

using testing_fonts::FixedWidthFont;

// The baseline of a glyph box from the fixed-width font: its bottom edge.
float Baseline(const GlyphQuad& q) {
  return q.min.y;
}

TEST(TextLayout, NineAlignmentsPlaceTheLineInTheRect) {
  struct Case {
    TextAnchor alignment;
    float left;
    float baseline;
  };
  // "abc" is 18 wide; the rect is 100 x 40 from (0, 0); a line is 10 high with its baseline 8
  // below its top.
  const Case cases[] = {
      {TextAnchor::UpperLeft, 0, 32},     {TextAnchor::UpperCenter, 41, 32},
      {TextAnchor::UpperRight, 82, 32},   {TextAnchor::MiddleLeft, 0, 17},
      {TextAnchor::MiddleCenter, 41, 17}, {TextAnchor::MiddleRight, 82, 17},
      {TextAnchor::LowerLeft, 0, 2},      {TextAnchor::LowerCenter, 41, 2},
      {TextAnchor::LowerRight, 82, 2},
  };
  const FixedWidthFont font;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    // For MiddleCenter, x is (100 - 18) / 2 = 41; the line's top is at (40 + 10) / 2 = 25, so its
    // baseline is at 25 - 8 = 17.
    const auto r = TextLayout::Build(font, "abc", 10, c.alignment, {0, 0}, {100, 40});
    ASSERT_EQ(r.glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(r.glyphs[0].min.x, c.left);
    EXPECT_FLOAT_EQ(r.glyphs[2].min.x, c.left + 12);
    EXPECT_FLOAT_EQ(Baseline(r.glyphs[0]), c.baseline);
    EXPECT_FLOAT_EQ(r.glyphs[0].max.y, c.baseline + 7);
  }
}

TEST(TextLayout, FontSizeScalesAdvancesAndLineHeight) {
  const FixedWidthFont font;
  const auto r = TextLayout::Build(font, "ab\ncd", 20, TextAnchor::UpperLeft, {0, 0}, {200, 100});
  ASSERT_EQ(r.glyphs.size(), 4u);
  EXPECT_EQ(r.lineCount, 2);
  EXPECT_FLOAT_EQ(r.lineHeight, 20);
  EXPECT_FLOAT_EQ(r.glyphs[1].min.x, 12);
  EXPECT_FLOAT_EQ(r.glyphs[1].max.x - r.glyphs[1].min.x, 10);
  EXPECT_FLOAT_EQ(Baseline(r.glyphs[0]), 100 - 16);
  EXPECT_FLOAT_EQ(Baseline(r.glyphs[2]), 100 - 36);
  EXPECT_FLOAT_EQ(r.glyphs[2].min.x, 0);
}

TEST(TextLayout, WrapsAtBlanksAndBreaksWordsLongerThanTheLine) {
  struct Case {
    const char* text;
    float width;
    int lines;
    std::vector<float> baselines;  // one per visible glyph
  };
  // Nine baselines stand for the eleven characters of the first text, as its two blanks have no
  // glyph. In the third, five characters take 5 x 6 = 30, so a line that fills the width exactly
  // still fits. In the last, "ab" fills the 12 and the blanks hang over the edge without opening a
  // line.
  const Case cases[] = {
      {"aaa bbb ccc", 45, 2, {32, 32, 32, 32, 32, 32, 22, 22, 22}},  // "aaa bbb" is 42 wide
      {"aaa bbb ccc", 1000, 1, {32, 32, 32, 32, 32, 32, 32, 32, 32}},
      {"abcdefgh", 30, 2, {32, 32, 32, 32, 32, 22, 22, 22}},  // five characters fit
      {"ab   ", 12, 1, {32, 32}},                             // trailing blanks never wrap
  };
  const FixedWidthFont font;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " in " << c.width);
    const auto r =
        TextLayout::Build(font, c.text, 10, TextAnchor::UpperLeft, {0, 0}, {c.width, 40});
    EXPECT_EQ(r.lineCount, c.lines);
    ASSERT_EQ(r.glyphs.size(), c.baselines.size());
    for (size_t i = 0; i < c.baselines.size(); ++i)
      EXPECT_FLOAT_EQ(Baseline(r.glyphs[i]), c.baselines[i]);
  }
  // The wrapped word starts at the left edge of its line.
  const auto r =
      TextLayout::Build(font, "aaa bbb ccc", 10, TextAnchor::UpperLeft, {0, 0}, {45, 40});
  // Glyph 6 is the first "c", and the blank before it takes no room on the new line.
  EXPECT_FLOAT_EQ(r.glyphs[6].min.x, 0);
}

TEST(TextLayout, CentredLinesIgnoreTrailingBlanksAndUseKerning) {
  const FixedWidthFont font;
  const auto padded =
      TextLayout::Build(font, "ab  ", 10, TextAnchor::UpperCenter, {0, 0}, {100, 20});
  EXPECT_FLOAT_EQ(padded.glyphs[0].min.x, 44);  // centred on "ab", 12 wide
  const auto kerned = TextLayout::Build(font, "AV", 10, TextAnchor::UpperLeft, {0, 0}, {100, 20});
  // The pair is drawn 1 unit closer than the usual advance of 6.
  EXPECT_FLOAT_EQ(kerned.glyphs[1].min.x, 5);
}

TEST(TextLayout, MissingAndMalformedCharactersShowAsQuestionMarks) {
  const FixedWidthFont font;
  // Its place in the font's texture identifies the fallback glyph in the results below.
  GlyphInfo question;
  font.Glyph(U'?', question);
  // "a", U+4E00 (not in the font), a stray continuation byte, "é" (two bytes), a cut-off sequence.
  const auto r = TextLayout::Build(font, "a\xE4\xB8\x80\x80\xC3\xA9\xE4\xB8", 10,
                                   TextAnchor::UpperLeft, {0, 0}, {200, 20});
  // A whole but unknown character, a stray byte and a cut-off sequence of two bytes each give one
  // glyph, not one per byte.
  ASSERT_EQ(r.glyphs.size(), 5u);
  EXPECT_EQ(r.glyphs[1].uvMin, question.uvMin);
  EXPECT_EQ(r.glyphs[2].uvMin, question.uvMin);
  // The font's uvMin.x follows the code point, so this shows that C3 A9 was decoded to E9.
  EXPECT_FLOAT_EQ(r.glyphs[3].uvMin.x, 0xE9 / 256.0f);
  EXPECT_EQ(r.glyphs[4].uvMin, question.uvMin);
}

TEST(TextLayout, EmptyTextHasNoGlyphs) {
  const FixedWidthFont font;
  EXPECT_TRUE(
      TextLayout::Build(font, "", 10, TextAnchor::MiddleCenter, {0, 0}, {100, 20}).glyphs.empty());
  // A font size of zero gives an empty result, not glyphs of no size.
  EXPECT_TRUE(TextLayout::Build(font, "abc", 0, TextAnchor::MiddleCenter, {0, 0}, {100, 20})
                  .glyphs.empty());
}

}  // namespace
}  // namespace spokes
