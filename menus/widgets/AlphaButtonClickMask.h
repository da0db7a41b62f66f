#pragma once
// Lets touches through the transparent parts of a button's picture: a touch hits only where the
// picture's alpha, sampled bilinearly, is greater than 0.1.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace spokes {

class AlphaButtonClickMask : public Behaviour {
  SPOKES_COMPONENT(AlphaButtonClickMask)
 public:
  static constexpr std::string_view kNeedsTexture =
      "This script need an Image with a readbale Texture2D to work.";
  static constexpr float kMinimumAlpha = 0.1f;

  // Whether a touch at uv (0..1 across the picture from its bottom-left corner) hits.
  static bool Hits(const Texture& texture, Vector2 uv);
  // The picture's alpha at texture coordinates (0..1, origin top-left), bilinear between texels.
  static float BilinearAlpha(const Texture& texture, Vector2 uv);

  void Start() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& v) override;

 private:
  Ref<Image> _image;
};

}  // namespace spokes
