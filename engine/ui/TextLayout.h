#pragma once
// Lays a UTF-8 string out in a rectangle: explicit line breaks, word wrap at the rectangle's width,
// kerning, and one of nine alignments. Works in the element's local canvas units (y up) so the
// caller can scale, rotate and colour the glyph quads like any other mesh.
#include <string_view>
#include <vector>

#include "engine/math/MathTypes.h"
#include "engine/ui/FontMetrics.h"

namespace spokes {

// Where text sits in its rectangle (scene files give the number).
enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

struct GlyphQuad {
  Vector2 min{0, 0};    // bottom-left, local canvas units
  Vector2 max{0, 0};    // top-right
  Vector2 uvMin{0, 0};  // atlas coordinates at the top-left corner
  Vector2 uvMax{0, 0};  // at the bottom-right corner
};

struct TextLayoutResult {
  std::vector<GlyphQuad> glyphs;  // visible glyphs only, in reading order
  int lineCount = 0;
  float lineHeight = 0;  // local units between baselines
};

class TextLayout {
 public:
  // rectMin/rectSize: the text's rectangle in local units. Lines wider than the rectangle wrap
  // at spaces (a single word wider than the line breaks between characters); lines that do not
  // fit vertically overflow the rectangle rather than vanish.
  static TextLayoutResult Build(const IFontMetrics& font, std::string_view utf8, float fontSize,
                                TextAnchor alignment, Vector2 rectMin, Vector2 rectSize);
};

}  // namespace spokes
