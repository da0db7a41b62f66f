#include "engine/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spokes {
namespace {

// Picture coordinates of a local point of the drawn rect (v runs down the picture).
Vector2 UvAt(const ImageMesh::Rect& r, Vector2 p) {
  return {(p.x - r.min.x) / r.size.x, 1 - (p.y - r.min.y) / r.size.y};
}

void AddRect(UiMesh& out, const ImageMesh::Rect& drawn, Vector2 min, Vector2 max, Color color) {
  out.AddQuad(min, max, UvAt(drawn, {min.x, max.y}), UvAt(drawn, {max.x, min.y}), color);
}

// Radial fill: a fan from the centre. Angles are measured in the unit square, so each quarter of
// the fill reaches a corner whatever the rectangle's aspect.
void AddRadial(UiMesh& out, const ImageMesh::Rect& drawn, const ImageShape& s, float amount) {
  const Vector2 centre = drawn.min + drawn.size * 0.5f;
  const Vector2 half = drawn.size * 0.5f;
  const float startAngles[] = {-90, 0, 90, 180};  // bottom, right, top, left
  const float start = startAngles[std::clamp(s.fillOrigin, 0, 3)];
  const float direction = s.fillClockwise ? -1.0f : 1.0f;  // y up: clockwise decreases the angle
  auto boundary = [&](float sweep) {
    const float a = (start + direction * sweep) * std::numbers::pi_v<float> / 180;
    Vector2 d{std::cos(a), std::sin(a)};
    d /= std::max(std::abs(d.x), std::abs(d.y));  // onto the unit square's edge
    return centre + d * half;
  };
  const Color c = s.color;
  const uint32_t hub = out.AddVertex(centre, UvAt(drawn, centre), c);
  const float end = amount * 360;
  std::vector<float> sweeps{0};
  // Corners lie 45 degrees either side of each edge's middle, where the fill starts.
  for (float corner = 45; corner < end; corner += 90) sweeps.push_back(corner);
  sweeps.push_back(end);
  uint32_t previous = 0;
  for (size_t i = 0; i < sweeps.size(); ++i) {
    const Vector2 p = boundary(sweeps[i]);
    const uint32_t v = out.AddVertex(p, UvAt(drawn, p), c);
    if (i > 0) out.AddTriangle(hub, previous, v);
    previous = v;
  }
}

}  // namespace

float ImageMesh::ClampFill(float amount) {
  if (std::isnan(amount)) return 0;
  return std::clamp(amount, 0.0f, 1.0f);
}

ImageMesh::Rect ImageMesh::DrawnRect(const ImageShape& s) {
  Rect r{s.rectMin, s.rectSize};
  if (!s.preserveAspect || s.pictureSize.x <= 0 || s.pictureSize.y <= 0 || r.size.x <= 0 ||
      r.size.y <= 0)
    return r;
  const float pictureRatio = s.pictureSize.x / s.pictureSize.y;
  const float rectRatio = r.size.x / r.size.y;
  if (pictureRatio > rectRatio) {
    const float height = r.size.x / pictureRatio;
    r.min.y += (r.size.y - height) * s.pivot.y;
    r.size.y = height;
  } else {
    const float width = r.size.y * pictureRatio;
    r.min.x += (r.size.x - width) * s.pivot.x;
    r.size.x = width;
  }
  return r;
}

std::optional<Vector2> ImageMesh::PictureUv(const ImageShape& s, Vector2 local) {
  const Rect r = DrawnRect(s);
  if (r.size.x <= 0 || r.size.y <= 0) return std::nullopt;
  const Vector2 uv = UvAt(r, local);
  if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) return std::nullopt;
  return uv;
}

void ImageMesh::Build(const ImageShape& s, UiMesh& out) {
  const Rect drawn = DrawnRect(s);
  if (drawn.size.x <= 0 || drawn.size.y <= 0) return;
  const float amount = s.fillMethod == FillMethod::None ? 1 : ClampFill(s.fillAmount);
  if (amount <= 0) return;
  Vector2 min = drawn.min, max = drawn.min + drawn.size;
  switch (s.fillMethod) {
    case FillMethod::None:
      break;
    case FillMethod::Horizontal:
      if (s.fillOrigin == 1)
        min.x = max.x - drawn.size.x * amount;
      else
        max.x = min.x + drawn.size.x * amount;
      break;
    case FillMethod::Vertical:
      if (s.fillOrigin == 1)
        min.y = max.y - drawn.size.y * amount;
      else
        max.y = min.y + drawn.size.y * amount;
      break;
    case FillMethod::Radial360:
      if (amount < 1) {
        AddRadial(out, drawn, s, amount);
        return;
      }
      break;
  }
  AddRect(out, drawn, min, max, s.color);
}

}  // namespace spokes
