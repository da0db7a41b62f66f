#pragma once
// A mesh effect: a component on the same object as a graphic that rewrites the graphic's
// vertices (colours, positions) every time the graphic is drawn. Text gradients use it.
#include <vector>

#include "engine/render/Draw2D.h"

namespace spokes {

class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  // Positions are the element's local canvas units: y up, origin at the pivot, before the
  // element's scale and rotation. Only called while the component is active and enabled.
  virtual void ModifyMesh(std::vector<Vertex2D>& vertices) = 0;
};

}  // namespace spokes
