/*
 * Describes the image as one ImageShape built from its fields, which both drawing and the alpha
 * hit test use, so touches are judged against the picture where it is really placed.
 */
#include "engine/ui/Image.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(Image);

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v.Field("sprite", sprite);
  v.Field("fillMethod", fillMethod);
  // The visitor gets the raw member, past the clamp in SetFillAmount; that is why fillAmount()
  // clamps again on reading.
  v.Field("fillAmount", fillAmount_);
  v.Field("fillOrigin", fillOrigin);
  v.Field("fillClockwise", fillClockwise);
  v.Field("preserveAspect", preserveAspect);
  v.Field("alphaHitTestMinimumThreshold", alphaHitTestMinimumThreshold);
}

ImageShape Image::shape(const RectGeometry& g) const {
  ImageShape s;
  s.rectMin = g.localMin();
  s.rectSize = g.size();
  s.pivot = g.pivot();
  s.color = color;
  // Without a picture pictureSize stays zero, which makes DrawnRect ignore preserveAspect.
  if (sprite && !sprite->empty())
    s.pictureSize = {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
  s.preserveAspect = preserveAspect;
  s.fillMethod = fillMethod;
  s.fillAmount = fillAmount();
  s.fillOrigin = fillOrigin;
  s.fillClockwise = fillClockwise;
  return s;
}

void Image::PopulateMesh(UiMesh& out, const RectGeometry& geometry) const {
  ImageMesh::Build(shape(geometry), out);
}

bool Image::AcceptsHit(Vector2 localPoint, const RectGeometry& geometry) const {
  if (alphaHitTestMinimumThreshold <= 0 || !sprite || sprite->empty()) return true;
  const auto uv = ImageMesh::PictureUv(shape(geometry), localPoint);
  // No uv means the point lies in the margin that preserveAspect leaves beside the picture, which
  // counts as a miss.
  return uv && sprite->Sample(*uv).a >= alphaHitTestMinimumThreshold;
}

}  // namespace spokes
