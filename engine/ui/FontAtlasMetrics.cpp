#include "engine/ui/FontAtlasMetrics.h"

namespace spokes {

bool FontAtlasMetrics::Glyph(char32_t codepoint, GlyphInfo& out) const {
  const spokes::Glyph& g = font_.GetGlyph(codepoint);  // characters not baked come back as '?'
  out.advance = g.advance;
  out.offset = g.offsetMin;
  out.size = g.offsetMax - g.offsetMin;
  out.uvMin = g.uvMin;
  out.uvMax = g.uvMax;
  return true;
}

}  // namespace spokes
