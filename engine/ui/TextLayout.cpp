/*
 * Breaks a string into lines, then turns them into positioned glyph quads. The first pass measures
 * in unscaled font pixels, resolving missing glyphs and calling Wrap() when a character would
 * cross the width. The second pass scales to local units, aligns the block and its lines, and
 * walks the baselines downward. Kerning is applied the same way in both passes, so measured and
 * drawn widths agree.
 */
#include "engine/ui/TextLayout.h"

#include "engine/render/Utf8.h"

namespace spokes {
namespace {

struct Placed {
  char32_t codepoint;
  GlyphInfo glyph;
};

struct Line {
  std::vector<Placed> glyphs;
  float pen = 0;  // font pixels, before scaling
};

// A character the font lacks shows as the replacement mark, or '?', or nothing.
bool Resolve(const IFontMetrics& font, char32_t& codepoint, GlyphInfo& out) {
  if (font.Glyph(codepoint, out)) return true;
  for (char32_t fallback : {U'\uFFFD', U'?'}) {
    if (font.Glyph(fallback, out)) {
      // The caller's codepoint changes too, so later kerning and blank tests use the character
      // actually shown.
      codepoint = fallback;
      return true;
    }
  }
  return false;
}

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t';
}

float PenAfter(const IFontMetrics& font, const std::vector<Placed>& glyphs) {
  float pen = 0;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    if (i > 0) pen += font.Kerning(glyphs[i - 1].codepoint, glyphs[i].codepoint);
    pen += glyphs[i].glyph.advance;
  }
  return pen;
}

// Width used for alignment: trailing blanks do not count.
float VisibleWidth(const IFontMetrics& font, const std::vector<Placed>& glyphs) {
  size_t end = glyphs.size();
  while (end > 0 && IsSpace(glyphs[end - 1].codepoint)) --end;
  return PenAfter(font, std::vector<Placed>(glyphs.begin(), glyphs.begin() + end));
}

// Moves what follows the last blank run of `line` to a new line; breaks between characters when
// the line is one long word.
Line Wrap(const IFontMetrics& font, Line& line) {
  size_t split = line.glyphs.size();  // no blank: break before the incoming character
  for (size_t i = line.glyphs.size(); i > 0; --i) {
    if (IsSpace(line.glyphs[i - 1].codepoint)) {
      // The blank stays at the end of the old line, where VisibleWidth() ignores it.
      split = i;
      break;
    }
  }
  Line next;
  next.glyphs.assign(line.glyphs.begin() + split, line.glyphs.end());
  line.glyphs.resize(split);
  // Both pens are summed afresh, because the kerning across the cut no longer applies.
  line.pen = PenAfter(font, line.glyphs);
  next.pen = PenAfter(font, next.glyphs);
  return next;
}

}  // namespace

TextLayoutResult TextLayout::Build(const IFontMetrics& font, std::string_view utf8, float fontSize,
                                   TextAnchor alignment, Vector2 rectMin, Vector2 rectSize) {
  TextLayoutResult result;
  if (font.pixelHeight() <= 0 || fontSize <= 0) return result;
  const float scale = fontSize / font.pixelHeight();
  // At fontSize 24 with a pixelHeight of 48, scale is 0.5, so a 200-unit rectangle wraps at 400
  // font pixels.
  const float maxPen = rectSize.x / scale;  // wrap width in font pixels

  std::vector<Line> lines(1);
  for (char32_t cp : DecodeUtf8(utf8)) {
    if (cp == U'\r') continue;
    if (cp == U'\n') {
      lines.emplace_back();
      continue;
    }
    GlyphInfo glyph;
    if (!Resolve(font, cp, glyph)) continue;
    Line& line = lines.back();
    const float kern = line.glyphs.empty() ? 0 : font.Kerning(line.glyphs.back().codepoint, cp);
    const bool overflows = rectSize.x > 0 && line.pen + kern + glyph.advance > maxPen;
    // Blanks may hang past the edge, and an empty line accepts a glyph of any width, so a very
    // narrow rectangle still advances. A rectangle of zero width does not wrap at all.
    if (overflows && !IsSpace(cp) && !line.glyphs.empty()) {
      Line next = Wrap(font, line);
      lines.push_back(std::move(next));
    }
    Line& target = lines.back();
    // Kerning is looked up again because a wrap may have changed which glyph comes before, or left
    // none.
    target.pen += target.glyphs.empty() ? 0 : font.Kerning(target.glyphs.back().codepoint, cp);
    target.glyphs.push_back({cp, glyph});
    target.pen += glyph.advance;
  }

  const float ascent = font.ascent() * scale;
  const float lineHeight = (font.ascent() + font.descent() + font.lineGap()) * scale;
  const float blockHeight =
      (lines.size() - 1) * lineHeight + (font.ascent() + font.descent()) * scale;
  // MiddleRight is 5, giving row 1 and column 2; this relies on the enum's numbering.
  const int row = static_cast<int>(alignment) / 3;
  const int column = static_cast<int>(alignment) % 3;
  const float top = rectMin.y + rectSize.y;
  float blockTop = top;
  // For a rectangle from 0 to 100 and a block 40 high, the top is 70 and the bottom 30, leaving
  // equal margins.
  if (row == 1) blockTop = rectMin.y + (rectSize.y + blockHeight) * 0.5f;
  if (row == 2) blockTop = rectMin.y + blockHeight;

  result.lineCount = static_cast<int>(lines.size());
  result.lineHeight = lineHeight;
  float baseline = blockTop - ascent;
  for (const Line& line : lines) {
    const float width = VisibleWidth(font, line.glyphs) * scale;
    float x = rectMin.x;
    if (column == 1) x += (rectSize.x - width) * 0.5f;
    if (column == 2) x += rectSize.x - width;
    for (size_t i = 0; i < line.glyphs.size(); ++i) {
      const Placed& p = line.glyphs[i];
      if (i > 0) x += font.Kerning(line.glyphs[i - 1].codepoint, p.codepoint) * scale;
      // Glyphs without a picture, such as spaces, get no quad but still advance x below.
      if (p.glyph.size.x > 0 && p.glyph.size.y > 0) {
        GlyphQuad q;
        // The glyph offset runs downward from the baseline while y runs up, hence the
        // subtractions.
        q.min = {x + p.glyph.offset.x * scale,
                 baseline - (p.glyph.offset.y + p.glyph.size.y) * scale};
        q.max = {q.min.x + p.glyph.size.x * scale, baseline - p.glyph.offset.y * scale};
        q.uvMin = p.glyph.uvMin;
        q.uvMax = p.glyph.uvMax;
        result.glyphs.push_back(q);
      }
      x += p.glyph.advance * scale;
    }
    baseline -= lineHeight;
  }
  return result;
}

}  // namespace spokes
