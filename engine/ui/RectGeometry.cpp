/*
 * Builds each element's local-to-window matrix from its parent's and answers point queries by
 * inverting it. Local coordinates start at the element's own pivot, which is why a position must
 * be pivot-relative before it is transformed. The y flip sits in the root made by Screen, and
 * children inherit it through the product.
 */
#include "engine/ui/RectGeometry.h"

#include <cmath>

namespace spokes {
namespace {

glm::mat3 Translate(Vector2 t) {
  glm::mat3 m(1.0f);
  m[2] = glm::vec3(t, 1);
  return m;
}

glm::mat3 RotateScale(float degrees, Vector2 s) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), n = std::sin(r);
  glm::mat3 m(1.0f);
  m[0] = glm::vec3(c * s.x, n * s.x, 0);
  m[1] = glm::vec3(-n * s.y, c * s.y, 0);
  return m;
}

}  // namespace

RectGeometry RectGeometry::Screen(Vector2 screenPixels, float scaleFactor) {
  RectGeometry g;
  g.size_ = screenPixels / scaleFactor;
  g.pivot_ = {0, 0};
  // Canvas origin at the bottom-left pixel corner; y flips to go down the window.
  g.localToScreen_ = glm::mat3(1.0f);
  g.localToScreen_[0] = glm::vec3(scaleFactor, 0, 0);
  g.localToScreen_[1] = glm::vec3(0, -scaleFactor, 0);
  // At scale 2 a window 1080 pixels high is 540 units high, and local y 540 maps to 1080 - 2 * 540
  // = 0, the top edge.
  g.localToScreen_[2] = glm::vec3(0, screenPixels.y, 1);
  return g;
}

Vector2 RectGeometry::ChildPivot(const RectLayout& l) const {
  const Vector2 anchorLo = localMin() + l.anchorMin * size_;
  const Vector2 anchorHi = localMin() + l.anchorMax * size_;
  // With anchors at 100 and 300 and a pivot of 0.5, the reference point is 200, and
  // anchoredPosition is added to that.
  return anchorLo + (anchorHi - anchorLo) * l.pivot + l.anchoredPosition;
}

RectGeometry RectGeometry::Child(const RectLayout& l) const {
  RectGeometry g;
  // Anchors 0 to 1 in a parent 400 wide with sizeDelta -20 give a width of 380.
  g.size_ = (l.anchorMax - l.anchorMin) * size_ + l.sizeDelta;
  g.pivot_ = l.pivot;
  // Applies right to left: scale and rotation act about the child's pivot, then the pivot is moved
  // into place in the parent.
  g.localToScreen_ = localToScreen_ * Translate(ChildPivot(l)) * RotateScale(l.rotation, l.scale);
  return g;
}

Vector2 RectGeometry::LocalToScreen(Vector2 local) const {
  return Vector2(localToScreen_ * glm::vec3(local, 1));
}

std::optional<Vector2> RectGeometry::ScreenToLocal(Vector2 screen) const {
  const glm::mat2 linear(localToScreen_);
  const float det = glm::determinant(linear);
  // The finite test is needed because a NaN determinant would pass the size comparison.
  if (!std::isfinite(det) || std::abs(det) < 1e-12f) return std::nullopt;
  return glm::inverse(linear) * (screen - Vector2(localToScreen_[2]));
}

std::optional<Vector2> RectGeometry::ScreenToNormalized(Vector2 screen) const {
  const auto local = ScreenToLocal(screen);
  if (!local || size_.x <= 0 || size_.y <= 0) return std::nullopt;
  return (*local - localMin()) / size_;
}

bool RectGeometry::Contains(Vector2 screen) const {
  const auto uv = ScreenToNormalized(screen);
  return uv && uv->x >= 0 && uv->x <= 1 && uv->y >= 0 && uv->y <= 1;
}

float RectGeometry::pixelScale() const {
  return glm::length(Vector2(localToScreen_[0]));
}

}  // namespace spokes
