/*
 * Checks a box stored as centre and size, and a 2D rectangle stored as corner and size. The two
 * treat their borders differently: a box includes all its faces, a rectangle only its low edges.
 * Most comparisons use zero tolerance, as the chosen numbers are exact in floating point.
 */
#include "engine/math/Bounds.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/math/MathExpect.h"

namespace spokes {
namespace {
using testing::VecNear;

TEST(Bounds, CornersFromCentreAndSize) {
  // Half the size goes to each side of the centre: on x, 1 - 2 = -1 and 1 + 2 = 3.
  const Bounds b({1, 2, 3}, {4, 6, 8});
  EXPECT_THAT(b.extents(), VecNear(Vector3{2, 3, 4}, 0.0f));
  EXPECT_THAT(b.min(), VecNear(Vector3{-1, -1, -1}, 0.0f));
  EXPECT_THAT(b.max(), VecNear(Vector3{3, 5, 7}, 0.0f));
}

TEST(Bounds, ContainsCountsTheFaces) {
  const Bounds b({0, 0, 0}, {2, 2, 2});
  struct Case {
    Vector3 p;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},      {{1, 1, 1}, true},       {{-1, 0.5f, 0}, true},
      {{1.01f, 0, 0}, false}, {{0, -1.01f, 0}, false}, {{0, 0, 5}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(b.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y << ", " << c.p.z;
  }
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  b.Encapsulate(Vector3{3, 0, 0});
  EXPECT_THAT(b.min(), VecNear(Vector3{-1, -1, -1}, 0.0f));
  EXPECT_THAT(b.max(), VecNear(Vector3{3, 1, 1}, 0.0f));
  b.Encapsulate(Vector3{0, 0, 0});  // already inside: unchanged
  // The x range is now -1 to 3, so the centre has moved to 1.
  EXPECT_THAT(b.center, VecNear(Vector3{1, 0, 0}, 0.0f));
  // This box covers y from -6 to -4 and lies within the others on x and z, so only the low y may
  // move.
  b.Encapsulate(Bounds({0, -5, 0}, {1, 2, 1}));
  EXPECT_THAT(b.min(), VecNear(Vector3{-1, -6, -1}, 0.0f));
  EXPECT_THAT(b.max(), VecNear(Vector3{3, 1, 1}, 0.0f));
}

TEST(Rect, ContainsIncludesLowEdgesAndExcludesHighOnes) {
  // Covers x from 10 up to 110 and y from 20 up to 70, both high ends excluded.
  const Rect r{10, 20, 100, 50};
  struct Case {
    Vector2 p;
    bool inside;
  };
  const Case cases[] = {
      {{10, 20}, true},  {{50, 40}, true},    {{109.9f, 69.9f}, true}, {{110, 40}, false},
      {{50, 70}, false}, {{9.9f, 40}, false}, {{50, 19.9f}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << ", " << c.p.y;
  // Two buttons side by side: the shared edge belongs to the right one only.
  const Rect left{0, 0, 10, 10}, right{10, 0, 10, 10};
  EXPECT_FALSE(left.Contains({10, 5}));
  EXPECT_TRUE(right.Contains({10, 5}));
}

}  // namespace
}  // namespace spokes
