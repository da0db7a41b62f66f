/*
 * Recolours a mesh in place in two passes: the first finds the vertices' span along the chosen
 * axis, the second turns each vertex's place in that span into a blend factor for Blend32. The
 * colours the vertices came with, alpha included, are replaced rather than tinted.
 */
#include "menus/widgets/TextGradient2.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

namespace {
int Byte(float channel) {
  return static_cast<int>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f));
}
}  // namespace

Color TextGradient2::Blend32(Color a, Color b, float t) {
  t = std::clamp(t, 0.f, 1.f);
  auto mix = [t](float x, float y) {
    const int bx = Byte(x), by = Byte(y);
    // The cast drops the fraction toward zero, so the result leans to x: 0 to 255 at t 0.5 gives
    // 127, and 255 to 0 gives 128.
    return static_cast<float>(bx + static_cast<int>((by - bx) * t)) / 255.f;
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

void TextGradient2::ModifyMesh(std::vector<Vertex2D>& vertices) {
  if (!isActiveAndEnabled() || vertices.empty()) return;
  if (GradientType != Type::Vertical && GradientType != Type::Horizontal) return;
  const bool vertical = GradientType == Type::Vertical;
  auto coordinate = [vertical](const Vertex2D& v) {
    return vertical ? v.position.y : v.position.x;
  };
  auto [lo, hi] = std::minmax_element(
      vertices.begin(), vertices.end(),
      [&](const Vertex2D& a, const Vertex2D& b) { return coordinate(a) < coordinate(b); });
  const float min = coordinate(*lo), range = coordinate(*hi) - min;
  for (Vertex2D& v : vertices) {
    // A flat mesh (every vertex on one line) takes the middle of the blend.
    const float t = range > 0 ? (coordinate(v) - min) / range - Offset : 0.5f - Offset;
    // Blend32 clamps t, so with Offset 0.25 vertices in the lowest quarter are plain EndColor and
    // the highest gets t 0.75.
    v.color = Blend32(EndColor, StartColor, t);
  }
}

void TextGradient2::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("GradientType", GradientType);
  v.Field("Offset", Offset);
  v.Field("StartColor", StartColor);
  v.Field("EndColor", EndColor);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::TextGradient2);
