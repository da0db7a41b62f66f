#pragma once
// A line or paragraph of text in DejaVu Sans, laid out in the element's rectangle: wrapped at its
// width, aligned by `alignment`, one colour per glyph vertex (mesh effects can recolour them).
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace spokes {

class Font;

class Text : public Graphic {
  SPOKES_COMPONENT(Text)

 public:
  std::string text;
  int fontSize = 14;  // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;

  void Fields(FieldVisitor& v) override;

  const Texture* mainTexture() const override;
  void PopulateMesh(UiMesh& out, const RectGeometry& geometry) const override;

  // Lays out with `metrics` instead of the baked default font (tests, and a font chosen in
  // code); nullptr returns to the default. The metrics must outlive the text.
  void SetFontMetrics(const IFontMetrics* metrics, const Texture* atlas = nullptr);

 private:
  // The baked font for the size this text appears at on screen, shared by every text.
  const Font* DefaultFont(float pixelScale) const;

  const IFontMetrics* customMetrics_ = nullptr;
  const Texture* customAtlas_ = nullptr;
  mutable std::shared_ptr<Font> font_;
  mutable int bakedSize_ = 0;
};

}  // namespace spokes
