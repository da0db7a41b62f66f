#pragma once
// Base of everything the UI draws (images, texts). A graphic with raycastTarget set takes the
// touches that land on it, front-most first; an optional mask hook can let touches through the
// transparent parts of a picture.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/RectGeometry.h"
#include "engine/ui/UiMesh.h"

namespace spokes {

class RectTransform;
class Texture;

class Graphic : public Component {
 public:
  static constexpr const char* kTypeName = "Graphic";
  const char* TypeName() const override { return kTypeName; }

  Color color = Color::White();
  bool raycastTarget = true;
  // Decides, for a touch inside the rect, whether it hits: localUv runs 0..1 across the rect
  // from its bottom-left corner. Unset: every point of the rect hits.
  std::function<bool(Vector2 localUv)> hitTestMask;

  void Fields(FieldVisitor& v) override;

  // Multiplies the drawn colour on top of `color` and any mesh effect (buttons tint their
  // target graphic through it, so game code can still set `color` freely).
  void SetTint(Color tint) { tint_ = tint; }
  Color tint() const { return tint_; }

  RectTransform* rectTransform() const;
  // Whether a window point lands on this graphic for touches.
  bool Raycast(Vector2 screen) const;
  // The same for the element placed at `placed` (its rect's geometry, known to the caller).
  bool Raycast(Vector2 screen, const RectGeometry& placed) const;
  // The element's triangles in window pixels, mesh effects and tint applied; empty when there is
  // nothing to draw.
  void BuildScreenMesh(UiMesh& out) const;
  // The picture the triangles sample (nullptr: plain colour).
  virtual const Texture* mainTexture() const { return nullptr; }

  // The element's triangles in local units (y up, origin at the pivot), before effects, for the
  // element placed at `geometry`.
  virtual void PopulateMesh(UiMesh& out, const RectGeometry& geometry) const = 0;

 protected:
  // A further per-class test for a point inside the rect, in local units.
  virtual bool AcceptsHit(Vector2 localPoint, const RectGeometry& geometry) const {
    (void)localPoint;
    (void)geometry;
    return true;
  }

 private:
  Color tint_ = Color::White();
};

}  // namespace spokes
