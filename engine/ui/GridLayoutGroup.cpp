/*
 * Places equal cells inside the padded area of the object's own rect by writing the anchors, size
 * and anchored position of its active children. The column count is settled first, since the rows,
 * the block size and the alignment offsets follow from it. Nothing is cached, so changed children
 * or settings show at the next SetLayout call.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace spokes {

SPOKES_REGISTER_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Padding::Fields(FieldVisitor& v) {
  v.Field("left", left);
  v.Field("right", right);
  v.Field("top", top);
  v.Field("bottom", bottom);
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v.Field("cellSize", cellSize);
  v.Field("spacing", spacing);
  v.Field("constraintCount", constraintCount);
  v.Field("childAlignment", childAlignment);
  v.Field("padding", padding);
}

int GridLayoutGroup::columns(int childCount) const {
  int perRow = constraintCount;
  if (perRow <= 0) {
    const RectTransform* own = GetComponent<RectTransform>();
    const float width = (own ? own->rectSize().x : 0) - padding.left - padding.right;
    const float pitch = cellSize.x + spacing.x;
    // A row of n cells has only n - 1 gaps, so one spacing is added to the width before dividing:
    // width 320, cells of 100 and spacing 10 give floor(330 / 110) = 3.
    perRow = pitch > 0 ? static_cast<int>(std::floor((width + spacing.x) / pitch)) : 1;
  }
  // At least 1, because SetLayout divides by it, and at most the child count, so a single short
  // row is aligned by its real width.
  return std::clamp(perRow, 1, std::max(childCount, 1));
}

void GridLayoutGroup::SetLayout() {
  const RectTransform* own = GetComponent<RectTransform>();
  if (!own) return;
  std::vector<RectTransform*> cells;
  for (Transform* child : transform()->children())
    if (child->gameObject()->activeSelf())
      if (auto* rt = child->gameObject()->GetComponent<RectTransform>()) cells.push_back(rt);
  if (cells.empty()) return;

  const int count = static_cast<int>(cells.size());
  const int cols = columns(count);
  // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
  const int rows = (count + cols - 1) / cols;
  const Vector2 block{cols * cellSize.x + (cols - 1) * spacing.x,
                      rows * cellSize.y + (rows - 1) * spacing.y};
  const Vector2 area =
      own->rectSize() - Vector2(padding.left + padding.right, padding.top + padding.bottom);
  // Offsets of the block from the top-left of the padded area (x right, y down).
  const float alignX[] = {0, 0.5f, 1};
  const float alignY[] = {0, 0.5f, 1};
  const int a = static_cast<int>(childAlignment);
  // The anchor is read as row * 3 + column: value 5 gives factors 1 across and 0.5 down, the right
  // edge at middle height.
  const float startX = padding.left + (area.x - block.x) * alignX[std::clamp(a % 3, 0, 2)];
  const float startY = padding.top + (area.y - block.y) * alignY[std::clamp(a / 3, 0, 2)];

  for (int i = 0; i < count; ++i) {
    RectTransform* cell = cells[i];
    const int col = i % cols, row = i / cols;
    cell->anchorMin = cell->anchorMax = {0, 1};
    cell->sizeDelta = cellSize;
    const float left = startX + col * (cellSize.x + spacing.x);
    const float top = startY + row * (cellSize.y + spacing.y);
    // Anchored to the parent's top-left with y up, so the downward offset is negated: the first
    // 100 x 100 cell, starting at 0 with a centred pivot, lands at (50, -50).
    cell->anchoredPosition = {left + cell->pivot.x * cellSize.x,
                              -(top + (1 - cell->pivot.y) * cellSize.y)};
  }
}

}  // namespace spokes
