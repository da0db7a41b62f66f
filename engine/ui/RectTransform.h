#pragma once
// The UI layout of an object: where it sits inside its parent's rectangle. Scale and rotation
// come from the object's Transform (localScale x/y, local z angle), so pop-in and spinning
// elements animate the Transform as any other object would. The position of the object's
// Transform is not used by the UI.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/RectGeometry.h"

namespace spokes {

class RectTransform : public Component {
  SPOKES_COMPONENT(RectTransform)

 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  void Fields(FieldVisitor& v) override;

  RectLayout layout() const;  // this element's inputs, scale and rotation included
  // Placement on the screen this frame, worked out from the canvas down. An element outside any
  // canvas is laid out against the whole window at one pixel per unit.
  RectGeometry geometry() const;
  Vector2 rectSize() const { return geometry().size(); }  // canvas units, before scale

  // Sets the size along one axis (0 = width, 1 = height) keeping the anchors, as a designer
  // dragging the edge would: sizeDelta absorbs the difference to the anchor box.
  void SetSizeWithCurrentAnchors(int axis, float size);
  // The pivot-relative local point (canvas units, y up) under a window point; none when the
  // element is collapsed to nothing.
  std::optional<Vector2> ScreenPointToLocalPoint(Vector2 screen) const;

  RectTransform* parentRect() const;  // the RectTransform of the parent object, if any

 private:
  // The z angle of the Transform's local rotation as of its version `angleVersion_`: layouts are
  // asked for many times a frame, the angle rarely changes, and working it out takes trigonometry.
  mutable float angle_ = 0;
  mutable uint64_t angleVersion_ = 0;
  mutable bool angleKnown_ = false;
};

}  // namespace spokes
