/*
 * Pins down how held buttons become a smoothed axis and how a ride is sampled for recording and
 * playback. The functions get their state as arguments, so the tests need no input device or
 * running ride. Recording and playback share the frame counter and the increment: one decides
 * which frames are stored, the other divides by the increment to find the sample again.
 */
#include "riding/InputRules.h"

#include <gtest/gtest.h>

namespace spokes {
namespace {

// `axis` is the value before the step and `u` the time the step covers; an `instruction` of 0
// means released.
struct AxisCase {
  const char* what;
  float instruction, axis, sensitivity, gravity;
  bool raw;
  float u, expected;
};

// Held from 0.5 with -2 the axis moves by -2 * 1 * 0.1 to 0.3. Released from 0.8 it loses gravity
// * u = 0.5; from 0.05 that same loss would cross 0, so it must stop there.
TEST(InputRules, SmoothAxisMovesTowardHeldInputAndFallsBackWhenReleased) {
  const AxisCase cases[] = {
      {"raw passes the instruction", -2, 0.3f, 1, 1, true, 0.02f, -2},
      {"held moves by instruction*sensitivity*u", 2, 0, 5, 5, false, 0.1f, 1},
      {"held from the other side", -2, 0.5f, 1, 1, false, 0.1f, 0.3f},
      {"held clamps at -1", -2, -0.95f, 1, 1, false, 0.1f, -1},
      {"released falls toward 0", 0, 0.8f, 5, 5, false, 0.1f, 0.3f},
      {"released keeps the sign", 0, -0.8f, 1, 1, false, 0.1f, -0.7f},
      {"released stops at 0", 0, 0.05f, 5, 5, false, 0.1f, 0},
      {"released from 0 stays 0", 0, 0, 5, 5, false, 0.1f, 0},
      {"no time passes, no change", 2, 0.4f, 5, 5, false, 0, 0.4f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(SmoothAxis(c.instruction, c.axis, c.sensitivity, c.gravity, c.raw, c.u), c.expected,
                1e-6f)
        << c.what;
}

// Each frame takes off 5 / 60 = 1/12, so about 0.083 is left after eleven frames.
TEST(InputRules, FullSteerFallsToZeroInTwelveFramesOfASixtieth) {
  float axis = 1;
  for (int frame = 0; frame < 11; ++frame) axis = SmoothAxis(0, axis, 5, 5, false, 1.0f / 60.0f);
  EXPECT_GT(axis, 0.0f);
  axis = SmoothAxis(0, axis, 5, 5, false, 1.0f / 60.0f);
  EXPECT_NEAR(axis, 0.0f, 1e-6f);
}

// 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 goes to 12 and 37.5 to 38.
TEST(InputRules, RecorderRoundsPositionsToHundredthsWithHalvesToEven) {
  struct Case {
    float in, out;
  };
  const Case cases[] = {{1.234f, 1.23f},   {1.236f, 1.24f},   {0.125f, 0.12f}, {0.375f, 0.38f},
                        {-0.125f, -0.12f}, {-7.891f, -7.89f}, {2, 2}};
  for (const auto& c : cases) {
    Vector3 r = RoundToHundredths({c.in, c.in, c.in});
    EXPECT_FLOAT_EQ(r.x, c.out) << c.in;
    EXPECT_FLOAT_EQ(r.y, c.out) << c.in;
    EXPECT_FLOAT_EQ(r.z, c.out) << c.in;
  }
}

// A frame is kept when the increment divides it; an increment of 0 must keep the frame instead of
// dividing by zero.
TEST(InputRules, RecordingKeepsOneSamplePerFrameIncrement) {
  struct Case {
    uint64_t frame;
    int increment;
    bool records;
  };
  const Case cases[] = {{0, 3, true}, {3, 3, true}, {4, 3, false}, {5, 3, false},
                        {7, 1, true}, {7, 0, true}, {6, -2, true}};
  for (const auto& c : cases)
    EXPECT_EQ(IsRecordingFrame(c.frame, c.increment), c.records)
        << "frame " << c.frame << " every " << c.increment;
}

// The index must stay below samples - 1. With no samples that unsigned subtraction would wrap to a
// huge limit, so the empty row matters.
TEST(InputRules, PlaybackIndexesByFrameCounterAndStopsBeforeTheLastSample) {
  struct Case {
    uint64_t frame;
    int increment;
    size_t samples;
    std::optional<size_t> index;
  };
  const Case cases[] = {
      {0, 1, 5, 0},
      {3, 1, 5, 3},
      {4, 1, 5, std::nullopt},  // the last sample is never played
      {9, 3, 5, 3},
      {11, 3, 5, 3},
      {12, 3, 5, std::nullopt},  // frame / increment
      {100, 1, 500, 100},        // frames before the ride count
      {0, 1, 1, std::nullopt},
      {0, 1, 0, std::nullopt},  // nothing to play
      {4, 0, 10, 4},            // increment below 1 counts as 1
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlaybackSampleIndex(c.frame, c.increment, c.samples), c.index)
        << "frame " << c.frame << " every " << c.increment << " of " << c.samples;
}

}  // namespace
}  // namespace spokes
