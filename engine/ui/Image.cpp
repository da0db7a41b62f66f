#include "engine/ui/Image.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Image);

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("sprite", sprite);
  v.Field("fillMethod", fillMethod);
  v.Field("fillAmount", fillAmount_);
  v.Field("fillOrigin", fillOrigin);
  v.Field("fillClockwise", fillClockwise);
  v.Field("preserveAspect", preserveAspect);
  v.Field("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
}

ImageShape Image::shape() const {
  ImageShape s;
  if (const RectTransform* rt = rectTransform()) {
    const RectGeometry g = rt->geometry();
    s.rectMin = g.localMin();
    s.rectSize = g.size();
    s.pivot = g.pivot();
  }
  s.color = color;
  if (sprite && !sprite->empty())
    s.pictureSize = {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
  s.preserveAspect = preserveAspect;
  s.fillMethod = fillMethod;
  s.fillAmount = fillAmount();
  s.fillOrigin = fillOrigin;
  s.fillClockwise = fillClockwise;
  return s;
}

void Image::PopulateMesh(UiMesh& out) const { ImageMesh::Build(shape(), out); }

bool Image::AcceptsHit(Vector2 localPoint) const {
  if (alphaHitTestMinimumThreshold <= 0 || !sprite || sprite->empty()) return true;
  const auto uv = ImageMesh::PictureUv(shape(), localPoint);
  return uv && sprite->Sample(*uv).a >= alphaHitTestMinimumThreshold;
}

}  // namespace spokes
