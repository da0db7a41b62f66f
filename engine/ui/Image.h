#pragma once
// A rectangle of colour, or a picture tinted by the colour; optionally filled only in part
// (loading bars, stat bars, rating stars) and optionally letting touches through its
// transparent pixels.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageMesh.h"

namespace spokes {

class Image : public Graphic {
  SPOKES_COMPONENT(Image)

 public:
  std::shared_ptr<Texture> sprite;  // null: a plain rectangle of `color`
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;  // see ImageShape::fillOrigin
  bool fillClockwise = true;
  bool preserveAspect = false;
  // Touches hit only where the picture's alpha is at least this; 0 takes the whole rect.
  float alphaHitTestMinimumThreshold = 0;

  void Fields(FieldVisitor& v) override;

  float fillAmount() const { return ImageMesh::ClampFill(fillAmount_); }  // always 0..1
  void SetFillAmount(float amount) { fillAmount_ = ImageMesh::ClampFill(amount); }

  const Texture* mainTexture() const override { return sprite.get(); }
  void PopulateMesh(UiMesh& out, const RectGeometry& geometry) const override;
  ImageShape shape(const RectGeometry& geometry) const;  // what PopulateMesh draws

 protected:
  bool AcceptsHit(Vector2 localPoint, const RectGeometry& geometry) const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace spokes
