/*
 * Evaluates curves built from keys at chosen times and compares the results with values worked out
 * by hand. The cases cover the time before, between and after the keys, unsorted and coinciding
 * keys, a NaN time and automatic smoothing. Most go through ExpectSamples, which names the failing
 * time.
 */
#include "engine/math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace spokes {
namespace {

struct Sample {
  float t, want;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
  for (const Sample& s : samples) EXPECT_NEAR(curve.Evaluate(s.t), s.want, 1e-5f) << "t " << s.t;
}

TEST(AnimationCurve, EmptyIsZeroAndOneKeyHoldsEverywhere) {
  ExpectSamples(AnimationCurve{}, {{-5, 0}, {0, 0}, {5, 0}});
  // The slopes 3 and -3 must have no effect, because a lone key has no segment to shape.
  ExpectSamples(AnimationCurve{{2, 7, 3, -3}}, {{-5, 7}, {2, 7}, {5, 7}});
}

TEST(AnimationCurve, EndValuesHoldOutsideTheKeys) {
  ExpectSamples(AnimationCurve::Linear(0, 0, 1, 10),
                {{-1, 0}, {0, 0}, {0.25f, 2.5f}, {0.5f, 5}, {1, 10}, {2, 10}});
  ExpectSamples(AnimationCurve::Constant(0, 1, 1), {{-1, 1}, {0.3f, 1}, {100, 1}});
}

TEST(AnimationCurve, SegmentsUseTheLeftOutTangentAndTheRightInTangent) {
  // The unused tangents are wild so that reading the wrong ones shows.
  const AnimationCurve hump{{0, 0, 100, 2}, {2, 0, -2, -100}};
  // Slopes of 2 and -2 over a 2-long segment: Hermite gives (1/8)(2)(2) + (1/8)(2)(2) = 1 halfway.
  ExpectSamples(hump, {{1, 1}, {0, 0}, {2, 0}});
  // With flat tangents the segment is the smoothstep 3s^2 - 2s^3 between the values.
  ExpectSamples(AnimationCurve::EaseInOut(0, 0, 1, 1), {{0.25f, 0.15625f}, {0.5f, 0.5f}});
  // Time 1.5 is a quarter of the way from 1 to 3, so the result is 10 + 10 * 0.15625 = 11.5625.
  ExpectSamples(AnimationCurve::EaseInOut(1, 10, 3, 20), {{2, 15}, {1.5f, 11.5625f}});
}

TEST(AnimationCurve, KeysAreKeptInTimeOrder) {
  // Given in reverse; slopes of 10 make the sorted segment a straight line, hence 5 halfway.
  const AnimationCurve given{{1, 10, 10, 10}, {0, 0, 10, 10}};
  ExpectSamples(given, {{0.5f, 5}, {-1, 0}, {2, 10}});

  AnimationCurve added;
  added.AddKey(2, 20);
  added.AddKey(0, 0);
  added.AddKey(1, 5);
  ASSERT_EQ(added.keys.size(), 3u);
  EXPECT_EQ(added.keys[0].time, 0);
  EXPECT_EQ(added.keys[1].time, 1);
  EXPECT_EQ(added.keys[2].time, 2);

  AnimationCurve filled;  // as a scene file fills it, straight into the vector
  filled.keys = {{3, 1}, {1, 0}, {2, 4}};
  // Evaluating must work before SortKeys is called, and sorting must not change the answers.
  // Halfway between (1, 0) and (2, 4) the curve gives 2.
  ExpectSamples(filled, {{2, 4}, {1.5f, 2}, {0, 0}, {5, 1}});
  filled.SortKeys();
  EXPECT_EQ(filled.keys.front().time, 1);
  ExpectSamples(filled, {{2, 4}, {1.5f, 2}, {0, 0}, {5, 1}});
}

TEST(AnimationCurve, KeysSharingATimeMakeAStep) {
  const AnimationCurve step{{0, 0}, {1, 0}, {1, 5}, {2, 5}};
  // At exactly 1 the later of the two keys wins.
  ExpectSamples(step, {{0.5f, 0}, {1, 5}, {1.5f, 5}});
  EXPECT_NEAR(step.Evaluate(0.999f), 0, 1e-5f);
}

TEST(AnimationCurve, ANanTimeReadsTheFirstValue) {
  const AnimationCurve curve = AnimationCurve::Linear(0, 3, 1, 10);
  EXPECT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3);
}

TEST(AnimationCurve, SmoothTangentsPassThroughTheKeysWithoutKinks) {
  AnimationCurve curve{{0, 0}, {1, 2}, {3, 1}, {4, 4}};
  curve.SmoothTangents();
  ExpectSamples(curve, {{0, 0}, {1, 2}, {3, 1}, {4, 4}});
  const float h = 1e-3f;
  for (float t : {1.0f, 3.0f}) {
    // Compares the slope just before an inner key with the slope just after it; a kink would make
    // them differ.
    const float before = (curve.Evaluate(t) - curve.Evaluate(t - h)) / h;
    const float after = (curve.Evaluate(t + h) - curve.Evaluate(t)) / h;
    EXPECT_NEAR(before, after, 0.02f) << "at key " << t;
  }
  // The first key leaves along its segment's slope.
  EXPECT_NEAR(curve.keys[0].outTangent, 2, 1e-6f);
}

}  // namespace
}  // namespace spokes
