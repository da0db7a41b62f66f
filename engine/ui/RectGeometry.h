#pragma once
// Where a UI element sits on the screen. Layout works in canvas units with y up (the way
// anchors, pivots and anchored positions are authored); the canvas root maps canvas units to
// window pixels (origin top-left, y down) with the canvas scale factor. Each element keeps the
// full local-to-screen transform, so scaled and rotated elements hit-test and draw correctly.
#include <optional>

#include "engine/math/MathTypes.h"

namespace spokes {

// Layout inputs of one element relative to its parent, in canvas units.
struct RectLayout {
  Vector2 anchorMin{0.5f, 0.5f};   // parent-relative corner of the anchor box, (0,0) = bottom-left
  Vector2 anchorMax{0.5f, 0.5f};   // (1,1) = top-right; min == max anchors to a point
  Vector2 pivot{0.5f, 0.5f};       // point of the element that anchoredPosition places
  Vector2 anchoredPosition{0, 0};  // pivot offset from the anchor reference point
  Vector2 sizeDelta{100, 100};     // size beyond the anchor box (the size when anchors meet)
  Vector2 scale{1, 1};             // about the pivot
  float rotation = 0;              // degrees about the pivot, counter-clockwise on screen

  bool operator==(const RectLayout&) const = default;
};

class RectGeometry {
 public:
  // The whole window as a canvas: its size in canvas units is the pixel size / scaleFactor.
  static RectGeometry Screen(Vector2 screenPixels, float scaleFactor);

  RectGeometry Child(
      const RectLayout& layout) const;  // the rect of a child laid out inside this one
  // Where a child's pivot lands, in this rect's local units (from this rect's pivot, y up).
  Vector2 ChildPivot(const RectLayout& layout) const;

  Vector2 size() const { return size_; }  // canvas units, before scale and rotation
  Vector2 pivot() const { return pivot_; }
  Vector2 localMin() const { return -pivot_ * size_; }  // bottom-left, relative to the pivot
  Vector2 localMax() const { return (Vector2(1) - pivot_) * size_; }  // top-right
  const glm::mat3& localToScreen() const { return localToScreen_; }

  Vector2 LocalToScreen(Vector2 local) const;
  // Pivot-relative local point under a window point; none when the element is collapsed
  // (a zero scale, as at the start of a pop-in) and so covers no pixels.
  std::optional<Vector2> ScreenToLocal(Vector2 screen) const;
  // 0..1 across the rect, (0,0) at its bottom-left corner; values outside mean outside.
  std::optional<Vector2> ScreenToNormalized(Vector2 screen) const;
  bool Contains(Vector2 screen) const;  // inside the rect, edges included
  // Pixels per canvas unit along the element's x axis (texts pick their raster size from it).
  float pixelScale() const;

  bool operator==(const RectGeometry&) const = default;

 private:
  Vector2 size_{0, 0};
  Vector2 pivot_{0, 0};
  glm::mat3 localToScreen_{1.0f};
};

}  // namespace spokes
