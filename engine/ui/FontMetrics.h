#pragma once
// What text layout needs to know about a font. The render module's font atlas answers it in the
// game; tests answer it with a fixed-width font so positions can be worked out by hand.
#include "engine/math/MathTypes.h"

namespace spokes {

// One glyph, measured in pixels at the font's pixelHeight().
struct GlyphInfo {
  float advance = 0;     // pen movement to the next glyph
  Vector2 offset{0, 0};  // top-left of the glyph box from the pen on the baseline, y down
  Vector2 size{0, 0};    // glyph box; zero for blanks such as the space
  Vector2 uvMin{0, 0};   // atlas corner at the box's top-left
  Vector2 uvMax{0, 0};   // atlas corner at the box's bottom-right
};

class IFontMetrics {
 public:
  virtual ~IFontMetrics() = default;
  virtual float pixelHeight() const = 0;  // the size every other figure is measured at
  virtual float ascent() const = 0;       // highest point above the baseline (positive)
  virtual float descent() const = 0;      // lowest point below the baseline (positive)
  virtual float lineGap() const = 0;      // extra space between lines
  virtual bool Glyph(char32_t codepoint, GlyphInfo& out) const = 0;  // false when not in the font
  virtual float Kerning(char32_t left, char32_t right) const = 0;    // added to left's advance
};

}  // namespace spokes
