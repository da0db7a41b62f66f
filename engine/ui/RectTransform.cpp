/*
 * Turns the anchor, pivot and size fields, plus the Transform's scale and z angle, into a
 * rectangle on the window. geometry() recurses through parentRect() until it meets a root canvas
 * or an object whose parent has no rect, then applies the layouts on the way back down. Only the
 * angle is cached here, so rectSize() and ScreenPointToLocalPoint() repeat that walk on every
 * call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(RectTransform);

void RectTransform::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("anchorMin", anchorMin);
  v.Field("anchorMax", anchorMax);
  v.Field("pivot", pivot);
  v.Field("anchoredPosition", anchoredPosition);
  v.Field("sizeDelta", sizeDelta);
}

RectLayout RectTransform::layout() const {
  RectLayout l;
  l.anchorMin = anchorMin;
  l.anchorMax = anchorMax;
  l.pivot = pivot;
  l.anchoredPosition = anchoredPosition;
  l.sizeDelta = sizeDelta;
  const Transform* t = transform();
  const Vector3 s = t->localScale();  // brings a pending pose up to date first
  l.scale = {s.x, s.y};
  // Compared only after the localScale() read above has settled a pending pose; checking the
  // version earlier could keep a stale angle.
  if (!angleKnown_ || angleVersion_ != t->version()) {
    angle_ = t->localEulerAngles().z;
    angleVersion_ = t->version();
    angleKnown_ = true;
  }
  l.rotation = angle_;
  return l;
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

RectGeometry RectTransform::geometry() const {
  // A root canvas covers the window; its own layout fields do not move it.
  if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
    return RectGeometry::Screen(Canvas::screenSize(), canvas->scaleFactor());
  if (const RectTransform* parent = parentRect()) return parent->geometry().Child(layout());
  // Directly under a canvas object that has no rect of its own: the canvas still covers the window.
  if (Transform* p = transform()->parent())
    if (const Canvas* canvas = p->gameObject()->GetComponent<Canvas>();
        canvas && canvas->isRootCanvas())
      return RectGeometry::Screen(Canvas::screenSize(), canvas->scaleFactor()).Child(layout());
  return RectGeometry::Screen(Canvas::screenSize(), 1).Child(layout());
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  if (axis != 0 && axis != 1) return;
  const RectTransform* parent = parentRect();
  const float parentSize = parent ? parent->rectSize()[axis] : Canvas::screenSize()[axis];
  // With anchors 0.25 to 0.75 in a parent 800 wide, the anchor box is 400, so a size of 300 stores
  // a sizeDelta of -100.
  sizeDelta[axis] = size - (anchorMax[axis] - anchorMin[axis]) * parentSize;
}

std::optional<Vector2> RectTransform::ScreenPointToLocalPoint(Vector2 screen) const {
  return geometry().ScreenToLocal(screen);
}

}  // namespace spokes
