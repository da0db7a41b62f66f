/*
 * Builds the glyph quads of a text element and supplies the atlas they sample. PopulateMesh()
 * picks a baked font from the on-screen size, lets TextLayout place the glyphs in local units, and
 * copies them into the mesh. mainTexture() must return the atlas of that same font, so both share
 * font_ and bakedSize_, unless custom metrics replace them.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/FontAtlasMetrics.h"
#include "engine/ui/RectTransform.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Text);

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("text", text);
  v.Field("fontSize", fontSize);
  v.Field("alignment", alignment);
}

void Text::SetFontMetrics(const IFontMetrics* metrics, const Texture* atlas) {
  customMetrics_ = metrics;
  customAtlas_ = metrics ? atlas : nullptr;
}

const Font* Text::DefaultFont(float pixelScale) const {
  // Three baked sizes cover small labels to big titles without blurring or wasting memory.
  const float pixels = fontSize * pixelScale;
  // A fontSize of 14 at 2 pixels per unit needs 28 pixels, so the 48 bake is used.
  const int wanted = pixels <= 24 ? 24 : pixels <= 48 ? 48 : 96;
  if (bakedSize_ != wanted) {  // a missing font is reported once per size, not every frame
    font_ = Font::Default(wanted);
    bakedSize_ = wanted;
    if (!font_)
      Log::Error("Text on '{}': no font available, the text is not drawn",
                 gameObject() ? gameObject()->name : "?");
  }
  return font_.get();
}

const Texture* Text::mainTexture() const {
  if (customMetrics_) return customAtlas_;
  // The size baked for this frame's mesh (drawing builds the mesh first).
  const RectTransform* rt = rectTransform();
  // Once a size is chosen it is not chosen again here: switching bakes after the mesh was built
  // would pair its UVs with another atlas.
  const Font* font = bakedSize_ ? font_.get() : DefaultFont(rt ? rt->geometry().pixelScale() : 1);
  return font ? &font->atlas() : nullptr;
}

void Text::PopulateMesh(UiMesh& out, const RectGeometry& g) const {
  if (text.empty()) return;
  TextLayoutResult layout;
  if (customMetrics_) {
    layout = TextLayout::Build(*customMetrics_, text, static_cast<float>(fontSize), alignment,
                               g.localMin(), g.size());
  } else if (const Font* font = DefaultFont(g.pixelScale())) {
    // The pixel scale only selects the bake; layout still uses fontSize in canvas units.
    layout = TextLayout::Build(FontAtlasMetrics(*font), text, static_cast<float>(fontSize),
                               alignment, g.localMin(), g.size());
  }
  for (const GlyphQuad& q : layout.glyphs) out.AddQuad(q.min, q.max, q.uvMin, q.uvMax, color);
}

}  // namespace spokes
