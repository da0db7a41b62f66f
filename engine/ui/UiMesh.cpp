/*
 * Collects vertices and triangle indices in local units, then maps the positions to the window in
 * place. ToScreen() therefore belongs after building and runs once per build, since a second call
 * would transform pixels again.
 */
#include "engine/ui/UiMesh.h"

#include "engine/ui/RectGeometry.h"

namespace spokes {

void UiMesh::Clear() {
  vertices.clear();
  indices.clear();
}

uint32_t UiMesh::AddVertex(Vector2 position, Vector2 uv, Color color) {
  vertices.push_back({position, uv, color});
  return static_cast<uint32_t>(vertices.size() - 1);
}

void UiMesh::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices.insert(indices.end(), {a, b, c});
}

void UiMesh::AddQuad(Vector2 min, Vector2 max, Vector2 uvTopLeft, Vector2 uvBottomRight,
                     Color color) {
  // Positions run upward but texture v runs downward, so the bottom corners take uvBottomRight.y.
  const uint32_t bl = AddVertex(min, {uvTopLeft.x, uvBottomRight.y}, color);
  const uint32_t tl = AddVertex({min.x, max.y}, uvTopLeft, color);
  const uint32_t tr = AddVertex(max, {uvBottomRight.x, uvTopLeft.y}, color);
  const uint32_t br = AddVertex({max.x, min.y}, uvBottomRight, color);
  AddTriangle(bl, tl, tr);
  AddTriangle(tr, br, bl);
}

void UiMesh::ToScreen(const RectGeometry& geometry) {
  for (Vertex2D& v : vertices) v.position = geometry.LocalToScreen(v.position);
}

}  // namespace spokes
