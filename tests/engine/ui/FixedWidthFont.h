#pragma once
// A font whose every figure is a round number: 10 pixels high, ascent 8, descent 2, every glyph
// 6 wide with a 5x7 box standing on the baseline; "AV" kerns by -1. Code points from U+3000 up are
// missing, and so is the replacement mark, so they fall back to '?'.
#include "engine/ui/FontMetrics.h"

namespace spokes::testing_fonts {

class FixedWidthFont : public IFontMetrics {
 public:
  float pixelHeight() const override { return 10; }
  float ascent() const override { return 8; }
  float descent() const override { return 2; }
  float lineGap() const override { return 0; }
  bool Glyph(char32_t c, GlyphInfo& out) const override {
    if (c >= 0x3000) return false;
    out = {};
    out.advance = 6;
    if (c != U' ' && c != U'\t') {
      out.offset = {0, -7};
      out.size = {5, 7};
      out.uvMin = {static_cast<float>(c) / 256.0f, 0};
      out.uvMax = {static_cast<float>(c) / 256.0f + 0.01f, 0.5f};
    }
    return true;
  }
  float Kerning(char32_t l, char32_t r) const override { return l == U'A' && r == U'V' ? -1 : 0; }
};

}  // namespace spokes::testing_fonts
