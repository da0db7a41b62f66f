// The input step through the touch path: the riding buttons of a real bicycle on flat ground.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "riding/InputRules.h"
#include "riding/RideSimulation.h"

namespace spokes {
namespace {

// Presses the riding buttons' own handlers, steps the ride in whole frames of a sixtieth of a
// second and reads the axes, sprint and hop state that the bicycle's input step leaves behind. A
// press holds until Release, so the frames between the two set how far an axis moves. The later
// tests skip the buttons and work on the bicycle's WayPointSystem, whose parallel lists are filled
// by recording and read by playback. Playback picks its sample from the global frame counter, so
// those tests work from the counter's present value and never assume it starts at zero.
class BicycleInput : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(ride.LoadTrack("TrackFlat", error)) << error;
    ASSERT_TRUE(ride.AddRider(0, {}, error)) << error;
    // Start empties the recording lists unless they are to be played back, so the tests that fill
    // them do it after this frame.
    ride.Frame();  // Start has run
  }
  BicycleController& bike() { return ride.bicycle(); }
  void Press(RideButton b) { ride.button(0, b).OnPointerDown({}); }
  void Release(RideButton b) { ride.button(0, b).OnPointerUp({}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) ride.Frame();
  }
  RideSimulation ride;
};

TEST_F(BicycleInput, ButtonReportsItsDirectionOnlyWhileHeld) {
  MobileButtonHandler& back = ride.button(0, kRideBackward);
  EXPECT_EQ(back.buttonPressed, 0);
  back.OnPointerDown({});
  EXPECT_EQ(back.buttonPressed, -1);
  back.OnPointerUp({});
  EXPECT_EQ(back.buttonPressed, 0);
}

TEST_F(BicycleInput, ForwardRampsTheAccelerationAxisAndSprintStaysOnAfterRelease) {
  Press(kRideForward);
  Frames(15);  // 0.25 s at 2 per second
  EXPECT_NEAR(bike().customAccelerationAxis, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(bike().rawCustomAccelerationAxis, 2);
  EXPECT_TRUE(bike().sprint);
  // 45 frames at 2 per second would make 1.5: the axis has to stop at 1.
  Frames(30);
  EXPECT_FLOAT_EQ(bike().customAccelerationAxis, 1);
  Release(kRideForward);
  Frames(30);  // falls back at 1 per second
  EXPECT_NEAR(bike().customAccelerationAxis, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(bike().rawCustomAccelerationAxis, 0);
  EXPECT_TRUE(bike().sprint);
}

// The directions 1 and -1 add up to a raw axis of 0, which acts like letting go: the axis falls
// from 1 at 1 per second and is at 0.5 after 30 frames. Had backward won, it would have moved at 2
// per second and reached 0.
TEST_F(BicycleInput, ForwardAndBackwardTogetherCancel) {
  Press(kRideForward);
  Frames(60);
  Press(kRideBackward);
  Frames(30);
  EXPECT_FLOAT_EQ(bike().rawCustomAccelerationAxis, 0);
  EXPECT_NEAR(bike().customAccelerationAxis, 0.5f, 1e-4f);
}

TEST_F(BicycleInput, BackwardGivesANegativeRawAxisTwiceItsDirection) {
  Press(kRideBackward);
  // 0.1 s at 2 per second: the axis ramps just as it does forwards, with the sign turned.
  Frames(6);
  EXPECT_FLOAT_EQ(bike().rawCustomAccelerationAxis, -2);
  EXPECT_NEAR(bike().customAccelerationAxis, -0.2f, 1e-4f);
  EXPECT_FALSE(bike().sprint);
}

TEST_F(BicycleInput, SteerMovesAtTenPerSecondLeanAtTwoAndBothFallBackAtHalfThat) {
  Press(kRideRight);
  // 0.05 s makes 0.5 of steer at 10 per second but 0.1 of lean at 2.
  Frames(3);
  EXPECT_NEAR(bike().customSteerAxis, 0.5f, 1e-4f);
  EXPECT_NEAR(bike().customLeanAxis, 0.1f, 1e-4f);
  Frames(57);
  EXPECT_FLOAT_EQ(bike().customSteerAxis, 1);
  EXPECT_NEAR(bike().customLeanAxis, 1, 1e-4f);
  Release(kRideRight);
  // 0.1 s of falling back takes 0.5 off steer, at 5 per second, and 0.1 off lean, at 1 per second.
  Frames(6);
  EXPECT_NEAR(bike().customSteerAxis, 0.5f, 1e-4f);
  EXPECT_NEAR(bike().customLeanAxis, 0.9f, 1e-4f);
}

TEST_F(BicycleInput, SteerFallsBackInAFifthOfASecondWhilePaused) {
  Press(kRideLeft);
  Frames(12);
  ASSERT_FLOAT_EQ(bike().customSteerAxis, -1);
  // With the time scale at 0 the steer must still fall, so its step cannot depend on scaled time.
  // At 5 per second, 11 frames leave about -0.08 and the twelfth ends at 0.
  Time::SetTimeScale(0);
  Release(kRideLeft);
  Frames(11);
  EXPECT_LT(bike().customSteerAxis, 0);
  Frames(1);
  EXPECT_NEAR(bike().customSteerAxis, 0, 1e-6f);
  // The time scale is static and would otherwise stay at 0 for whatever runs next.
  Time::SetTimeScale(1);
}

// The missing button is the opposite of the one pressed: an axis needs both buttons of its pair,
// so right without left neither steers nor leans, and forward without backward gives neither
// acceleration nor sprint.
TEST_F(BicycleInput, AMissingButtonLeavesItsAxesAlone) {
  bike().mobileControls.left = nullptr;
  bike().mobileControls.backward = nullptr;
  Press(kRideRight);
  Press(kRideForward);
  Frames(10);
  EXPECT_FLOAT_EQ(bike().customSteerAxis, 0);
  EXPECT_FLOAT_EQ(bike().customLeanAxis, 0);
  EXPECT_FLOAT_EQ(bike().customAccelerationAxis, 0);
  EXPECT_FALSE(bike().sprint);
}

TEST_F(BicycleInput, RecordingKeepsOneRoundedSamplePerFrameIncrement) {
  WayPointSystem& w = bike().wayPointSystem;
  w.recordingState = WayPointSystem::RecordingState::Record;
  w.frameIncrement = 3;
  Press(kRideForward);
  Frames(300);
  // 300 frames at one sample in three. The lists must grow in step, since one index reads them all
  // in playback; the ASSERT also guards front() and back() below.
  ASSERT_EQ(w.bicyclePositionTransform.size(), 100u);
  EXPECT_EQ(w.bicycleRotationTransform.size(), 100u);
  EXPECT_EQ(w.movementInstructionSet.size(), 100u);
  EXPECT_EQ(w.sprintInstructionSet.size(), 100u);
  EXPECT_EQ(w.bHopInstructionSet.size(), 100u);
  EXPECT_TRUE(w.sprintInstructionSet.back());
  // Rounding a rounded value changes nothing, so equality proves the sample was stored rounded:
  // 1.234 would come back as 1.23 and fail.
  for (const Vector3& p : w.bicyclePositionTransform) EXPECT_EQ(RoundToHundredths(p), p);
  // The rider really moved, so the samples are not one position repeated.
  EXPECT_GT(w.bicyclePositionTransform.back().z, w.bicyclePositionTransform.front().z + 1);
}

TEST_F(BicycleInput, PlaybackUsesTheSampleOfTheGlobalFrameCounter) {
  WayPointSystem& w = bike().wayPointSystem;
  w.recordingState = WayPointSystem::RecordingState::Playback;
  w.frameIncrement = 2;
  const Vector3 here = bike().transform()->position();
  const Quaternion facing = bike().transform()->rotation();
  // 5000 samples at two frames each last until frame 10000, which leaves room for a counter that
  // is already well on.
  for (int i = 0; i < 5000; ++i) {
    w.bicyclePositionTransform.push_back(here);
    w.bicycleRotationTransform.push_back(facing);
    w.movementInstructionSet.push_back({0, 0});
    w.sprintInstructionSet.push_back(i % 2 == 1);
    w.bHopInstructionSet.push_back(1000 + i);  // idle hop states that name their sample
  }
  Frames(7);
  // Read after the frames, so it is the number of the last one played. Frame 9 gives sample 4: hop
  // state 1004, and sprint off because 4 is even.
  const auto frame = Time::frameCount();
  EXPECT_EQ(bike().bunnyHopInputState, 1000 + static_cast<int>(frame / 2)) << "frame " << frame;
  EXPECT_EQ(bike().sprint, (frame / 2) % 2 == 1);
}

TEST_F(BicycleInput, PlaybackStopsFeedingAtTheLastSample) {
  WayPointSystem& w = bike().wayPointSystem;
  w.recordingState = WayPointSystem::RecordingState::Playback;
  const auto frame = Time::frameCount();
  // Sized from the counter so that playback runs out within the ten frames below. With the counter
  // at 1 there are 5 samples, and the hop state must end at 1003, which is sample 3.
  const size_t samples = static_cast<size_t>(frame) + 4;  // the last one is never played
  for (size_t i = 0; i < samples; ++i) {
    w.bicyclePositionTransform.push_back(bike().transform()->position());
    w.bicycleRotationTransform.push_back(bike().transform()->rotation());
    w.movementInstructionSet.push_back({1, 0});
    w.sprintInstructionSet.push_back(false);
    w.bHopInstructionSet.push_back(static_cast<int>(i) + 1000);
  }
  Frames(10);
  EXPECT_EQ(bike().bunnyHopInputState, 1000 + static_cast<int>(samples) - 2);
  const float steer = bike().customSteerAxis;
  Frames(5);
  // Steer keeps its last value once the samples run out; it does not fall back as it does after a
  // button is released.
  EXPECT_FLOAT_EQ(bike().customSteerAxis, steer);
}

// Does without the fixture, whose SetUp already runs the first frame: here the state and the old
// samples must be in place between AddRider and that frame. Each case builds a new ride for the
// same reason.
TEST(BicycleStart, EmptiesTheRecordingUnlessItIsToBePlayedBack) {
  using State = WayPointSystem::RecordingState;
  const Vector3 marker(99, 99, 99);  // an old recording's sample
  struct Case {
    State state;
    size_t samplesAfterFirstFrame;
    bool oldKept;
  };
  const Case cases[] = {{State::DoNothing, 0, false},
                        {State::Record, 1, false},  // emptied, then this frame's sample
                        {State::Playback, 3, true}};
  for (const auto& c : cases) {
    RideSimulation ride;
    std::string error;
    ASSERT_TRUE(ride.LoadTrack("TrackFlat", error)) << error;
    BicycleController* bike = ride.AddRider(0, {}, error);
    ASSERT_TRUE(bike) << error;
    WayPointSystem& w = bike->wayPointSystem;
    w.recordingState = c.state;
    w.bicyclePositionTransform.assign(3, marker);
    w.bicycleRotationTransform.assign(3, Quaternion(1, 0, 0, 0));
    w.movementInstructionSet.assign(3, Vector2Int(0));
    w.sprintInstructionSet.assign(3, false);
    w.bHopInstructionSet.assign(3, 0);
    ride.Frame();
    const int state = static_cast<int>(c.state);
    EXPECT_EQ(w.bicyclePositionTransform.size(), c.samplesAfterFirstFrame) << state;
    EXPECT_EQ(w.movementInstructionSet.size(), c.samplesAfterFirstFrame) << state;
    EXPECT_EQ(w.bHopInstructionSet.size(), c.samplesAfterFirstFrame) << state;
    // The size alone cannot tell an old sample from a new one, so the first entry is compared with
    // the marker. The empty check comes first because DoNothing leaves no element to read.
    const bool oldKept =
        !w.bicyclePositionTransform.empty() && w.bicyclePositionTransform[0] == marker;
    EXPECT_EQ(oldKept, c.oldKept) << state;
  }
}

}  // namespace
}  // namespace spokes
