#pragma once
// Triangles of one UI element. Graphics build them in the element's local canvas units (y up,
// origin at the pivot); the UI system maps them to window pixels just before submitting them.
#include <cstdint>
#include <vector>

#include "engine/render/Draw2D.h"

namespace spokes {

class RectGeometry;

struct UiMesh {
  std::vector<Vertex2D> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  void Clear();
  // A quad given bottom-left to top-right, with the picture's top-left texel at uvTopLeft.
  void AddQuad(Vector2 min, Vector2 max, Vector2 uvTopLeft, Vector2 uvBottomRight, Color color);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  uint32_t AddVertex(Vector2 position, Vector2 uv, Color color);
  void ToScreen(const RectGeometry& geometry);  // local units -> window pixels
};

}  // namespace spokes
