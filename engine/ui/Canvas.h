#pragma once
// The root of a UI tree. Its rectangle is the whole window, measured in canvas units so that a
// layout authored at the reference resolution keeps its proportions on any window. Canvases draw
// in sortingOrder (higher on top) and take touches front to back in the same order.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/MathTypes.h"

namespace spokes {

class Canvas : public Component {
  SPOKES_COMPONENT(Canvas)

 public:
  Vector2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;  // 0 follows the window's width, 1 its height
  int sortingOrder = 0;

  ~Canvas() override;
  void Fields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  float scaleFactor() const;  // window pixels per canvas unit
  bool isRootCanvas() const;  // no canvas above it; a nested canvas lays out like a panel

  // Window size the UI lays out against: the UI system's, or the reference 1280x720 without one.
  static Vector2 screenSize();

  // Every canvas between its OnEnable and its OnDisable (or its end), in the order they were
  // enabled, so the UI finds its canvases without walking the scenes; and a count that moves
  // whenever that list changes.
  static const std::vector<Canvas*>& enabledCanvases();
  static uint64_t enabledCanvasesVersion();
};

}  // namespace spokes
