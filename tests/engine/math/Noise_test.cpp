/*
 * Samples the noise function over lines and grids and checks properties rather than recorded
 * values: its range, its repetition, and how smoothly it changes within and across cells.
 * Whole-number points always give 0.5, so tests that look for variation must sample between them.
 */
#include "engine/math/Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace spokes {
namespace {

TEST(PerlinNoise, StaysWithin0To1AndActuallyVaries) {
  // Each starts at the opposite end of the range, so the first sample already replaces them. The
  // uneven steps below land at many different positions inside the cells.
  float lowest = 1, highest = 0;
  for (float x = -20; x < 40; x += 0.37f) {
    for (float y = -20; y < 40; y += 0.41f) {
      const float n = PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f) << x << ", " << y;
      ASSERT_LE(n, 1.0f) << x << ", " << y;
      lowest = std::fmin(lowest, n);
      highest = std::fmax(highest, n);
    }
  }
  EXPECT_LT(lowest, 0.25f);
  EXPECT_GT(highest, 0.75f);
}

TEST(PerlinNoise, VariesAlongTheLineYEquals0) {
  // The rider's gaze samples (10 x game time, 0): that row must not be flat.
  float lowest = 1, highest = 0;
  // Every second sample is a whole number and gives 0.5; the variation has to come from the halves
  // between.
  for (float x = 0.5f; x < 30; x += 0.5f) {
    lowest = std::fmin(lowest, PerlinNoise(x, 0));
    highest = std::fmax(highest, PerlinNoise(x, 0));
  }
  EXPECT_GT(highest - lowest, 0.3f);
}

TEST(PerlinNoise, IsHalfAtWholeNumbersAndRepeatsEvery256) {
  for (float x : {0.0f, 3.0f, -7.0f, 255.0f}) EXPECT_FLOAT_EQ(PerlinNoise(x, 12), 0.5f) << x;
  for (float x = 0.13f; x < 10; x += 0.77f) {
    const float y = 0.5f * x + 0.29f;
    // A tolerance is needed, because adding 256 leaves fewer bits for the fraction and shifts the
    // sample slightly.
    EXPECT_NEAR(PerlinNoise(x + 256, y), PerlinNoise(x, y), 1e-4f);
    EXPECT_NEAR(PerlinNoise(x, y - 256), PerlinNoise(x, y), 1e-4f);
  }
}

TEST(PerlinNoise, SmallStepsGiveSmallChanges) {
  // Sweeps across many cell borders, where a wrong corner or fade would jump.
  const float step = 1e-3f;
  for (float x = -3; x < 5; x += step) {
    const float y = 1.7f + 0.3f * x;
    // A limit of 0.01 for a step of 0.001 permits slopes up to about 10, but no visible jump. The
    // next line swaps the coordinates to test borders along the other axis.
    ASSERT_LT(std::fabs(PerlinNoise(x + step, y) - PerlinNoise(x, y)), 0.01f) << x;
    ASSERT_LT(std::fabs(PerlinNoise(y, x + step) - PerlinNoise(y, x)), 0.01f) << x;
  }
}

TEST(PerlinNoise, SlopeDoesNotJumpAtCellBorders) {
  // A gaze driven by the noise must not twitch where one lattice cell meets the next.
  const float h = 1e-2f;
  for (float border = -4; border <= 6; border += 1) {
    for (float other : {0.3f, 1.6f, 7.45f}) {
      // Takes the slope on either side of the border. A function can be continuous and still have
      // a kink there, which the small-step test would not notice.
      const float leftX = PerlinNoise(border, other) - PerlinNoise(border - h, other);
      const float rightX = PerlinNoise(border + h, other) - PerlinNoise(border, other);
      EXPECT_NEAR(leftX / h, rightX / h, 0.05f) << "x border " << border << ", y " << other;
      const float leftY = PerlinNoise(other, border) - PerlinNoise(other, border - h);
      const float rightY = PerlinNoise(other, border + h) - PerlinNoise(other, border);
      EXPECT_NEAR(leftY / h, rightY / h, 0.05f) << "y border " << border << ", x " << other;
    }
  }
}

TEST(PerlinNoise, OddInputsGiveOrdinaryValues) {
  EXPECT_EQ(PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 0), 0.5f);
  EXPECT_EQ(PerlinNoise(0, std::numeric_limits<float>::infinity()), 0.5f);
  // Far beyond what a 32-bit int can hold, so converting the coordinate directly to one would be
  // undefined.
  const float far = PerlinNoise(3.0e9f, -7.5e8f);
  EXPECT_GE(far, 0.0f);
  EXPECT_LE(far, 1.0f);
}

}  // namespace
}  // namespace spokes
