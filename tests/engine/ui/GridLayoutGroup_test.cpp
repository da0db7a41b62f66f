/*
 * Lays out five cells in a 300 x 200 grid and checks where their top-left corners land on the
 * window. Each test adjusts the grid's settings, runs a frame to apply the layout and then reads
 * the cell geometry, so changes must come before the frame.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace spokes::ui_test {
namespace {

class GridLayoutGroupTest : public UiTest {
 protected:
  // A 300 x 200 grid whose top-left corner is at (100, 100) on the window.
  GridLayoutGroupTest() {
    GameObject* go = Place(canvas, "Levels", {250, 200}, {300, 200});
    grid = go->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    grid->constraintCount = 2;
    // The cells start as 1 x 1, so a size of 100 x 50 can only have come from the grid.
    for (int i = 0; i < 5; ++i)
      cells.push_back(PlaceImage(go, "Level" + std::to_string(i), {0, 0}, {1, 1}));
  }
  // Top-left corner of a cell on the window.
  Vector2 Corner(int i) {
    const RectGeometry g = cells[i]->GetComponent<RectTransform>()->geometry();
    // Local y points up while window y points down, so the top-left corner combines the smallest x
    // with the largest y.
    return g.LocalToScreen({g.localMin().x, g.localMax().y});
  }
  GridLayoutGroup* grid = nullptr;
  std::vector<GameObject*> cells;
};

TEST_F(GridLayoutGroupTest, FillsRowsFromTheTopLeft) {
  Frame();
  struct Case {
    int cell;
    Vector2 corner;
  };
  // A column step is 100 + 10 and a row step is 50 + 10. Cell 4 is in the third row, at y = 100 +
  // 2 * 60 = 220.
  for (const Case c :
       {Case{0, {100, 100}}, Case{1, {210, 100}}, Case{3, {210, 160}}, Case{4, {100, 220}}}) {
    EXPECT_EQ(Corner(c.cell), c.corner) << c.cell;
    EXPECT_EQ(cells[c.cell]->GetComponent<RectTransform>()->rectSize(), Vector2(100, 50));
  }
}

TEST_F(GridLayoutGroupTest, AlignmentPaddingAndHiddenCells) {
  grid->childAlignment = TextAnchor::MiddleCenter;
  grid->padding.left = 20;     // the padded area is 280 wide from x = 120
  cells[4]->SetActive(false);  // two rows of two: a block 210 x 110
  Frame();
  // The leftover space is halved: (280 - 210) / 2 = 35 and (200 - 110) / 2 = 45. If the hidden
  // cell still took a place, there would be three rows and the top offset would be 15.
  EXPECT_EQ(Corner(0), Vector2(120 + 35, 100 + 45));
  EXPECT_EQ(Corner(3), Vector2(120 + 35 + 110, 100 + 45 + 60));
}

TEST_F(GridLayoutGroupTest, FlexibleRowsTakeAsManyCellsAsFit) {
  // Zero lets the width decide the number of columns. Three cells need 290 of the 300 pixels, four
  // would need 390.
  grid->constraintCount = 0;
  grid->cellSize = {90, 50};
  Frame();  // (300 + 10) / 100: three per row
  EXPECT_EQ(grid->columns(5), 3);
  EXPECT_EQ(Corner(3), Vector2(100, 160));
}

TEST_F(GridLayoutGroupTest, CellsKeepTheirOwnScale) {
  cells[0]->transform()->SetLocalScale({1.1f, 1.1f, 1.1f});
  Frame();
  EXPECT_FLOAT_EQ(cells[0]->transform()->localScale().x, 1.1f);
  const RectGeometry g = cells[0]->GetComponent<RectTransform>()->geometry();
  // The 100-wide cell measures 110 on the window, so the grid sets its size without undoing the
  // scale.
  EXPECT_NEAR(g.LocalToScreen(g.localMax()).x - g.LocalToScreen(g.localMin()).x, 110, 1e-3f);
}

}  // namespace
}  // namespace spokes::ui_test
