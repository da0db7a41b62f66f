/*
 * Checks the arithmetic that turns anchors, pivots, offsets, scale and rotation into window
 * pixels, and the way back for hit tests. A test makes a screen geometry, derives children from it
 * with Child, and compares the window box around the result with hand-worked numbers. Layout
 * values count y upward from the parent's bottom, while window pixels count y downward from the
 * top, so expected tops and bottoms are flipped. The last test covers the canvas scale factor by
 * itself.
 */
#include "engine/ui/RectGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/CanvasScale.h"

namespace spokes {
namespace {

struct Box {
  float left, top, right, bottom;  // window pixels
};

// Bounds all four corners, so a turned rect yields the upright box that encloses it.
Box ScreenBox(const RectGeometry& g) {
  const Vector2 lo = g.localMin(), hi = g.localMax();
  const Vector2 corners[] = {g.LocalToScreen(lo), g.LocalToScreen({hi.x, lo.y}),
                             g.LocalToScreen(hi), g.LocalToScreen({lo.x, hi.y})};
  // Starts inside out, so that the first corner replaces all four edges.
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const Vector2& c : corners) {
    b.left = std::min(b.left, c.x);
    b.top = std::min(b.top, c.y);
    b.right = std::max(b.right, c.x);
    b.bottom = std::max(b.bottom, c.y);
  }
  return b;
}

void ExpectBox(const Box& actual, const Box& expected) {
  EXPECT_NEAR(actual.left, expected.left, 1e-3f);
  EXPECT_NEAR(actual.top, expected.top, 1e-3f);
  EXPECT_NEAR(actual.right, expected.right, 1e-3f);
  EXPECT_NEAR(actual.bottom, expected.bottom, 1e-3f);
}

RectLayout Layout(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos, Vector2 size) {
  RectLayout l;
  l.anchorMin = anchorMin;
  l.anchorMax = anchorMax;
  l.pivot = pivot;
  l.anchoredPosition = pos;
  l.sizeDelta = size;
  return l;
}

TEST(RectGeometry, AnchorsAndPivotsPlaceElementsInWindowPixels) {
  struct Case {
    const char* what;
    float scaleFactor;
    RectLayout layout;
    Box expected;
  };
  // The bottom bar, worked through: anchors span 1280, less 200 gives a width of 1080 centred on
  // 640, so x runs from 100 to 1180; its bottom is 40 up, at y = 680, and its top at 650. In the
  // last case the window is 1440 high and 20 units are 40 pixels, which puts the bottom at 1400.
  const Case cases[] = {
      {"centred point anchor",
       1,
       Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}),
       {590, 335, 690, 385}},
      {"stretched over the whole canvas",
       1,
       Layout({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}),
       {0, 0, 1280, 720}},
      {"bottom-left corner, y up",
       1,
       Layout({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}),
       {10, 650, 110, 700}},
      {"top-right corner with its pivot",
       1,
       Layout({1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}),
       {1170, 10, 1270, 60}},
      {"bar stretched along the bottom",
       1,
       Layout({0, 0}, {1, 0}, {.5f, 0}, {0, 40}, {-200, 30}),
       {100, 650, 1180, 680}},
      {"twice the pixels per unit",
       2,
       Layout({0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}),
       {20, 1300, 220, 1400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window grows with the factor, so the canvas stays 1280 x 720 units in every case.
    const RectGeometry screen =
        RectGeometry::Screen(Vector2(1280, 720) * c.scaleFactor, c.scaleFactor);
    ExpectBox(ScreenBox(screen.Child(c.layout)), c.expected);
  }
}

TEST(RectGeometry, ChildrenLayOutInsideTheirParent) {
  const RectGeometry screen = RectGeometry::Screen({1280, 720}, 1);
  // Hung from the top-left corner, this covers x 100 to 500 and y 100 to 300 in the window.
  const RectGeometry panel = screen.Child(Layout({0, 1}, {0, 1}, {0, 1}, {100, -100}, {400, 200}));
  // Stretched inside the panel with 10 units of padding on every side.
  const RectGeometry inner = panel.Child(Layout({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}));
  ExpectBox(ScreenBox(inner), {110, 110, 490, 290});
  EXPECT_EQ(inner.size(), Vector2(380, 180));
}

TEST(RectGeometry, ScaleAndRotationTurnAboutThePivot) {
  const RectGeometry screen = RectGeometry::Screen({1280, 720}, 1);
  RectLayout l = Layout({.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 50});
  l.scale = {2, 2};
  // The pivot is the rect's bottom-left corner, at (640, 360), so doubling to 200 x 100 grows it
  // only right and up.
  ExpectBox(ScreenBox(screen.Child(l)), {640, 260, 840, 360});

  l.scale = {1, 1};
  l.rotation = 90;  // counter-clockwise: the long side now points up the screen
  const RectGeometry turned = screen.Child(l);
  // The 50-unit side now points left of the pivot, from x = 640 to 590.
  ExpectBox(ScreenBox(turned), {590, 260, 640, 360});
  EXPECT_TRUE(turned.Contains({620, 300}));
  // This point lies inside the unturned rect, so a hit test that ignored the rotation would fail
  // here.
  EXPECT_FALSE(turned.Contains({660, 340}));
}

TEST(RectGeometry, HitTestMapsBackToTheRect) {
  const RectGeometry screen = RectGeometry::Screen({1280, 720}, 1);
  RectLayout l = Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50});
  l.rotation = 30;
  l.scale = {1.5f, 0.5f};
  const RectGeometry g = screen.Child(l);
  for (const Vector2 local : {Vector2(-50, -25), Vector2(10, 5), Vector2(49, 24)}) {
    // Turning and uneven scaling together show that the inverse undoes both in the right order.
    const auto back = g.ScreenToLocal(g.LocalToScreen(local));
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->x, local.x, 1e-3f);
    EXPECT_NEAR(back->y, local.y, 1e-3f);
  }
  // Normalized coordinates run from (0, 0) at the bottom left to (1, 1) at the top right.
  const auto uv = g.ScreenToNormalized(g.LocalToScreen({-50, 25}));  // top-left corner
  ASSERT_TRUE(uv.has_value());
  EXPECT_NEAR(uv->x, 0, 1e-4f);
  EXPECT_NEAR(uv->y, 1, 1e-4f);
  EXPECT_FALSE(g.Contains(g.LocalToScreen({51, 0})));
}

TEST(RectGeometry, CollapsedElementCoversNothing) {
  const RectGeometry screen = RectGeometry::Screen({1280, 720}, 1);
  RectLayout l = Layout({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50});
  l.scale = {0, 0};
  const RectGeometry g = screen.Child(l);
  // Zero scale puts every local point on the pivot, so no inverse exists, even for the pivot's own
  // pixel.
  EXPECT_FALSE(g.ScreenToLocal({640, 360}).has_value());
  EXPECT_FALSE(g.Contains({640, 360}));
}

TEST(CanvasScale, MatchesHalfWidthHalfHeightInLogSpace) {
  struct Case {
    Vector2 screen;
    float match;
    float expected;
  };
  // The ratios are blended as logarithms: 2560 x 360 is 2 times the width and 0.5 times the
  // height, logs 1 and -1, whose mean 0 gives a factor of 1, where a plain mean would give 1.25.
  // Match 0 uses the width alone and match 1 the height alone. A window of zero width falls back
  // to 1.
  const Case cases[] = {
      {{1280, 720}, 0.5f, 1}, {{2560, 1440}, 0.5f, 2}, {{640, 360}, 0.5f, 0.5f},
      {{2560, 360}, 0.5f, 1},  // twice as wide, half as tall
      {{2560, 720}, 0.0f, 2}, {{2560, 720}, 1.0f, 1},  {{0, 720}, 0.5f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    EXPECT_NEAR(CanvasScaleFactor(c.screen, {1280, 720}, c.match), c.expected, 1e-5f);
  }
}

}  // namespace
}  // namespace spokes
