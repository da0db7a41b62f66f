/*
 * Gives the Image on its object a hit test that reads the picture's alpha under the touch. Start
 * installs the test and OnDestroy removes it; in between, each test goes through Hits, which
 * converts the position, to BilinearAlpha, which samples.
 */
#include "menus/widgets/AlphaButtonClickMask.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace spokes {

float AlphaButtonClickMask::BilinearAlpha(const Texture& t, Vector2 uv) {
  if (t.empty()) return 0;
  // Texel centres sit at half-texel offsets; edges clamp.
  const float x = std::clamp(uv.x, 0.f, 1.f) * static_cast<float>(t.width()) - 0.5f;
  // In a picture 4 texels high, 0.5 gives y = 1.5, so rows 1 and 2 count half each.
  const float y = std::clamp(uv.y, 0.f, 1.f) * static_cast<float>(t.height()) - 0.5f;
  const int x0 = std::clamp(static_cast<int>(std::floor(x)), 0, t.width() - 1);
  const int y0 = std::clamp(static_cast<int>(std::floor(y)), 0, t.height() - 1);
  const int x1 = std::min(x0 + 1, t.width() - 1), y1 = std::min(y0 + 1, t.height() - 1);
  // At the left edge x is -0.5 and x0 is 0; the clamp turns that weight into 0, leaving the edge
  // texel unmixed.
  const float fx = std::clamp(x - static_cast<float>(x0), 0.f, 1.f);
  const float fy = std::clamp(y - static_cast<float>(y0), 0.f, 1.f);
  const float top = t.GetPixel(x0, y0).a * (1 - fx) + t.GetPixel(x1, y0).a * fx;
  const float bottom = t.GetPixel(x0, y1).a * (1 - fx) + t.GetPixel(x1, y1).a * fx;
  return top * (1 - fy) + bottom * fy;
}

bool AlphaButtonClickMask::Hits(const Texture& texture, Vector2 uv) {
  // Touches count from the bottom and texture rows from the top, so a touch at 0.9 samples at 0.1.
  return BilinearAlpha(texture, {uv.x, 1 - uv.y}) > kMinimumAlpha;
}

void AlphaButtonClickMask::Start() {
  _image = GetComponent<Image>();
  if (!_image || !_image->sprite || _image->sprite->empty()) {
    Log::Error("AlphaButtonClickMask on '{}': {}", gameObject()->name, kNeedsTexture);
    return;
  }
  // The mask keeps the picture it was given alive for as long as it is installed.
  std::shared_ptr<Texture> picture = _image->sprite;
  _image->hitTestMask = [picture](Vector2 uv) { return Hits(*picture, uv); };
}

void AlphaButtonClickMask::OnDestroy() {
  if (_image) _image->hitTestMask = nullptr;
}

void AlphaButtonClickMask::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("_image", _image);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::AlphaButtonClickMask);
