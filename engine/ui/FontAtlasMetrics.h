/*
 * Adapts a baked Font to IFontMetrics by forwarding to it, turning its negative descent into the
 * positive depth that layout expects.
 */
#pragma once
// Text layout's view of the render module's baked font.
#include "engine/render/Font.h"
#include "engine/ui/FontMetrics.h"

namespace spokes {

class FontAtlasMetrics : public IFontMetrics {
 public:
  explicit FontAtlasMetrics(const Font& font) : font_(font) {}
  float pixelHeight() const override { return font_.pixelHeight(); }
  float ascent() const override { return font_.ascent(); }
  float descent() const override { return -font_.descent(); }
  // The font's descent is negative, so adding it takes the depth away: line height 40, ascent 30
  // and descent -8 leave 2.
  float lineGap() const override { return font_.lineHeight() - font_.ascent() + font_.descent(); }
  bool Glyph(char32_t codepoint, GlyphInfo& out) const override;
  float Kerning(char32_t left, char32_t right) const override { return font_.Kerning(left, right); }

 private:
  // Not owned; the font must outlive this object.
  const Font& font_;
};

}  // namespace spokes
