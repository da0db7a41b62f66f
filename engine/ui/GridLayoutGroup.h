#pragma once
// Arranges the active children of its object in a grid of equal cells, row by row from the top
// left (level selection grids). Children keep their own scale, so they can still pop in.
#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"

namespace spokes {

class GridLayoutGroup : public Component {
  SPOKES_COMPONENT(GridLayoutGroup)

 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Fields(FieldVisitor& v);
  };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  int constraintCount = 2;  // cells per row; 0 or less: as many as fit in the width
  TextAnchor childAlignment = TextAnchor::UpperLeft;  // where the block of cells sits
  Padding padding;

  void Fields(FieldVisitor& v) override;

  // Positions the children now (the UI does this every frame before hit tests and drawing).
  void SetLayout();
  int columns(int childCount) const;  // cells per row for that many children
};

}  // namespace spokes
