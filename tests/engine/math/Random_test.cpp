/*
 * Checks the random generator, whose state is static and shared by its callers. The fixture
 * reseeds it before each test, and a test that needs a particular stream calls InitState again.
 * Some tests compare exact sequences, others draw thousands of numbers and check bounds and
 * spread. As the seeds are fixed, the statistical checks give the same result on each run.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace spokes {
namespace {

// Every test that draws numbers starts from its own seed, so the order tests run in is irrelevant.
class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::InitState(2024); }
};

// Mixes five kinds of draw, 40 numbers in all, so a change in how much of the stream one of them
// uses shifts the numbers after it. Reseeding first makes the result independent of earlier draws.
std::vector<float> Draws(uint32_t seed) {
  Random::InitState(seed);
  std::vector<float> out;
  for (int i = 0; i < 8; ++i) {
    out.push_back(Random::value());
    out.push_back(Random::Range(-5.0f, 5.0f));
    out.push_back(static_cast<float>(Random::Range(0, 1000)));
    out.push_back(Random::insideUnitSphere().x);
    out.push_back(Random::onUnitSphere().y);
  }
  return out;
}

TEST_F(RandomTest, ASeedReplaysTheSameSequence) {
  EXPECT_EQ(Draws(7), Draws(7));
  EXPECT_NE(Draws(7), Draws(8));
}

TEST_F(RandomTest, TheGeneratorIsXorshift128PlusSeededBySplitMix) {
  // Values worked out separately from the published algorithms; they pin the stream so that
  // recorded sequences repeat on every platform.
  Random::InitState(12345);
  // The order of these calls matters, since each one moves the same stream on.
  EXPECT_EQ(Random::Range(0, 1000), 432);
  EXPECT_EQ(Random::Range(0, 1000), 714);
  EXPECT_EQ(Random::Range(0, 1000), 282);
  EXPECT_EQ(Random::Range(0, 1000), 876);
  EXPECT_FLOAT_EQ(Random::value(), 0.37835922f);
  EXPECT_FLOAT_EQ(Random::value(), 0.33601614f);
}

TEST_F(RandomTest, FloatsStayInsideTheirRange) {
  float lowest = 1, highest = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::fmin(lowest, v);
    highest = std::fmax(highest, v);
    const float r = Random::Range(0.83f, 1.0f);
    ASSERT_GE(r, 0.83f);
    ASSERT_LE(r, 1.0f);
  }
  // With 20000 even draws, the chance that none falls below 0.001 is about 2 in a billion.
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
}

TEST_F(RandomTest, IntegersCoverTheRangeEvenlyAndNeverReachTheEnd) {
  int counts[10] = {};
  for (int i = 0; i < 20000; ++i) {
    const int r = Random::Range(-3, 7);
    ASSERT_GE(r, -3);
    ASSERT_LT(r, 7);
    // The asserts above keep r + 3 within 0 to 9, the bounds of counts.
    ++counts[r + 3];
  }
  for (int i = 0; i < 10; ++i) {
    // Ten values share 20000 draws, about 2000 each with a standard deviation near 42, so a margin
    // of 300 is wide.
    EXPECT_GT(counts[i], 1700) << "value " << i - 3;
    EXPECT_LT(counts[i], 2300) << "value " << i - 3;
  }
}

TEST_F(RandomTest, EmptyAndExtremeIntegerRanges) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed range returns its lower bound.
  EXPECT_EQ(Random::Range(5, 4), 5);
  for (int i = 0; i < 100; ++i) {
    // The width of this range is 4294967295, which overflows if worked out as an int.
    const int r = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(r, INT_MAX);
  }
  EXPECT_EQ(Random::Range(INT_MAX - 1, INT_MAX), INT_MAX - 1);
}

TEST_F(RandomTest, SpherePointsAreInsideOrOnTheSurface) {
  Vector3 insideSum{0, 0, 0}, surfaceSum{0, 0, 0};
  const int n = 5000;
  for (int i = 0; i < n; ++i) {
    const Vector3 inside = Random::insideUnitSphere();
    ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
    insideSum += inside;
    const Vector3 surface = Random::onUnitSphere();
    ASSERT_NEAR(glm::length(surface), 1.0f, 1e-5f);
    surfaceSum += surface;
  }
  // No direction is preferred: the averages sit near the centre.
  EXPECT_LT(glm::length(insideSum / float(n)), 0.05f);
  // The mean of 5000 even directions has a length of about 0.014, well under this bound.
  EXPECT_LT(glm::length(surfaceSum / float(n)), 0.05f);
}

}  // namespace
}  // namespace spokes
