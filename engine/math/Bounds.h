#pragma once
// Axis-aligned boxes in world space (Bounds) and rectangles on the screen (Rect).
#include "engine/math/MathTypes.h"

namespace spokes {

struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 size{0, 0, 0};  // full edge lengths, not half

  Bounds() = default;
  Bounds(const Vector3& center_, const Vector3& size_) : center(center_), size(size_) {}
  static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
    return {(min + max) * 0.5f, max - min};
  }

  Vector3 extents() const { return size * 0.5f; }
  Vector3 min() const { return center - extents(); }
  Vector3 max() const { return center + extents(); }
  // Points on the faces count as inside.
  bool Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  // Grows the box just enough to hold the point (or the other box).
  void Encapsulate(const Vector3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void Encapsulate(const Bounds& b) {
    *this = FromMinMax(glm::min(min(), b.min()), glm::max(max(), b.max()));
  }
};

struct Rect {
  float x = 0, y = 0;  // the corner with the smallest coordinates
  float width = 0, height = 0;

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Includes the low edges and excludes the high ones, so two rectangles that share an edge never
  // both claim a point on it.
  bool Contains(const Vector2& p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
};

}  // namespace spokes
