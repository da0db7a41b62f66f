#pragma once
// The root of a UI tree. Its rectangle is the whole window, measured in canvas units so that a
// layout authored at the reference resolution keeps its proportions on any window. Canvases draw
// in sortingOrder (higher on top) and take touches front to back in the same order.
#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class Canvas : public Component {
  SPOKES_COMPONENT(Canvas)

 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0 follows the window's width, 1 its height
  int sortingOrder = 0;

  void Fields(FieldVisitor& v) override;

  float scaleFactor() const;  // window pixels per canvas unit
  bool isRootCanvas() const;  // no canvas above it; a nested canvas lays out like a panel

  // Window size the UI lays out against: the UI system's, or the reference 1280x720 without one.
  static Vector2 screenSize();
};

}  // namespace spokes
