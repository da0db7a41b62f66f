/*
 * Checks how UI elements in a live scene get their size and place from the canvas, the window and
 * their parents. RectTransform::geometry is worked out on demand, so it can be read right after a
 * change. Positions in the plain Transform are written during a frame, so tests that read them run
 * Frame first. The two also differ in direction: geometry gives window pixels with y down, the
 * Transform gives y up from the bottom edge.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace spokes::ui_test {
namespace {

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, CanvasScalesTheLayoutToTheWindow) {
  GameObject* corner = Place(canvas, "Coins", {100, 50}, {200, 100});
  struct Case {
    Vector2 window;
    Vector2 centre;  // window pixels
  };
  // The canvas is laid out for 1280 x 720, so the factors are 1, 2 and 0.5. No frame runs between
  // the resize and the reading.
  for (const Case c :
       {Case{{1280, 720}, {100, 50}}, Case{{2560, 1440}, {200, 100}}, Case{{640, 360}, {50, 25}}}) {
    ui->SetScreenSize(c.window);
    const RectGeometry g = corner->GetComponent<RectTransform>()->geometry();
    const Vector2 centre = g.LocalToScreen({0, 0});
    EXPECT_NEAR(centre.x, c.centre.x, 1e-3f) << c.window.x;
    EXPECT_NEAR(centre.y, c.centre.y, 1e-3f) << c.window.x;
  }
}

TEST_F(RectTransformTest, CanvasWithoutARectOfItsOwnStillScalesItsChildren) {
  GameObject* bare = GameObject::Create("Hud");
  // MakeCanvas would add a RectTransform too; leaving it out is the point of this test.
  bare->AddComponent<Canvas>();
  GameObject* timer = Place(bare, "Timer", {100, 50}, {200, 100});
  ui->SetScreenSize({2560, 1440});
  Frame();
  const Vector2 centre = timer->GetComponent<RectTransform>()->geometry().LocalToScreen({0, 0});
  EXPECT_NEAR(centre.x, 200, 1e-3f);
  EXPECT_NEAR(centre.y, 100, 1e-3f);
  EXPECT_NEAR(timer->transform()->position().y, 1440 - 100, 1e-2f);
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
  GameObject* parent = Place(canvas, "Panel", {640, 360}, {400, 300});
  GameObject* point = Place(parent, "Picture", {200, 150}, {50, 50});
  GameObject* stretched = Place(parent, "Bar", {200, 150}, {0, 0});
  auto* bar = stretched->GetComponent<RectTransform>();
  bar->anchorMin = {0.25f, 0};
  bar->anchorMax = {0.75f, 1};
  auto* picture = point->GetComponent<RectTransform>();

  // Axis 0 is the width. The picture's anchors coincide, so its sizeDelta is the size itself. The
  // bar's anchors already span half of 400, which is 200, so a width of 120 needs a sizeDelta of
  // -80.
  picture->SetSizeWithCurrentAnchors(0, parent->GetComponent<RectTransform>()->rectSize().y);
  bar->SetSizeWithCurrentAnchors(0, 120);
  EXPECT_EQ(picture->rectSize(), Vector2(300, 50));
  EXPECT_EQ(bar->anchorMin, Vector2(0.25f, 0));
  EXPECT_EQ(bar->sizeDelta.x, 120 - 200);
  EXPECT_EQ(bar->rectSize().x, 120);
}

TEST_F(RectTransformTest, ScreenPointToLocalPointIsMeasuredFromThePivotUpward) {
  GameObject* go = Place(canvas, "Button", {640, 360}, {200, 100});
  auto* rt = go->GetComponent<RectTransform>();
  rt->pivot = {1, 1};  // measured from the top-right corner
  // The top-right corner of the original rect, 640 + 100 and 360 - 50, so the button stays where
  // it was. The point is then 590 - 740 = -150 across and 310 - 385 = -75 up.
  rt->anchoredPosition = {740, -310};
  const auto local = rt->ScreenPointToLocalPoint({590, 385});
  ASSERT_TRUE(local.has_value());
  EXPECT_NEAR(local->x, -150, 1e-3f);
  EXPECT_NEAR(local->y, -75, 1e-3f);
}

TEST_F(RectTransformTest, WorldPositionsOfUiObjectsAreWindowPixelsFromTheBottomLeft) {
  // Widgets that compare positions of UI markers read them from the Transform, as elsewhere.
  GameObject* panel = Place(canvas, "Panel", {1080, 120}, {400, 200});
  // That corner is at window (1280, 220), hence y = 720 - 220 = 500 from the bottom; at twice the
  // size it is 1440 - 440 = 1000.
  GameObject* marker = Place(panel, "Corner", {400, 200}, {10, 10});  // the panel's bottom-right
  marker->transform()->SetLocalEulerAngles({0, 0, 30});  // its own turn does not move it
  struct Case {
    Vector2 window;
    Vector3 panel, marker;
  };
  for (const Case& c : {Case{{1280, 720}, {1080, 600, 0}, {1280, 500, 0}},
                        Case{{2560, 1440}, {2160, 1200, 0}, {2560, 1000, 0}}}) {
    SCOPED_TRACE(c.window.x);
    ui->SetScreenSize(c.window);
    Frame();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(panel->transform()->position()[axis], c.panel[axis], 1e-2f);
      EXPECT_NEAR(marker->transform()->position()[axis], c.marker[axis], 1e-2f);
    }
  }
}

}  // namespace
}  // namespace spokes::ui_test
