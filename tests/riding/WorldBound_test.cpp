/*
 * Rides a bicycle off the end of the flat track and checks how the world bound answers the fall: a
 * reset to the start, a reset to a moved point, or a single log entry when there is no point. The
 * fixture leaves the bicycle near the edge and moving, so a test only has to adjust the bound and
 * let the simulation run.
 */
#include "riding/WorldBound.h"

#include <gtest/gtest.h>

#include "engine/log/LogCapture.h"
#include "engine/math/Euler.h"
#include "riding/RideSimulation.h"

namespace spokes {
namespace {

constexpr int kFramesPerSecond = 60;

struct EdgeOfTheWorld : ::testing::Test {
  void SetUp() override {
    std::string error;
    auto script = RideScript::Parse("0:forward", error);
    ASSERT_TRUE(ride.LoadTrack("TrackFlat", error)) << error;
    ASSERT_TRUE(ride.AddRider(1, *script, error)) << error;
    bound = WorldBound::Find();
    ASSERT_NE(bound, nullptr) << "the track has no world bound";
    ride.RunSeconds(1);
    // A few metres before the far edge of the ground, heading for it at speed.
    ride.bicycle().PlaceAt({0, 0.02f, 490}, 0);
    ride.bicycle().rb->SetVelocity({0, 0, 12});
  }
  RideSimulation ride;
  WorldBound* bound = nullptr;
};

TEST_F(EdgeOfTheWorld, AFallingBicycleSaysSoAndIsPutBackAtTheStartAtRest) {
  bool fell = false, groundedWhileFalling = false, putBack = false;
  float lowest = 0;
  // Stops at the first frame that shows the reset, so the checks below judge one fall; otherwise
  // it gives up after 360 frames.
  for (int i = 0; i < 6 * kFramesPerSecond && !putBack; ++i) {
    ride.Frame();
    const RideSample s = ride.Sample();
    lowest = std::min(lowest, s.position.y);
    if (s.position.y < -2) {
      fell = true;
      if (!s.isAirborne) groundedWhileFalling = true;
    }
    // A small z counts only after a fall has been seen; the fall itself happens near z 490.
    putBack = fell && s.position.z < 10;
  }
  ASSERT_TRUE(fell) << "never left the ground";
  EXPECT_FALSE(groundedWhileFalling) << "reported on the ground with nothing below";
  ASSERT_TRUE(putBack) << "still falling at y " << ride.Sample().position.y;
  EXPECT_EQ(bound->resets, 1);
  EXPECT_GT(lowest, bound->lowestHeight - 2);
  ride.RunSeconds(1);
  const RideSample s = ride.Sample();
  EXPECT_NEAR(s.position.y, 0, 0.1f);
  EXPECT_FALSE(s.isAirborne);
  EXPECT_LT(std::fabs(s.roll), 5.0f);
}

TEST_F(EdgeOfTheWorld, TheResetPointCanBeMovedOnLikeACheckpoint) {
  GameObject* checkpoint = GameObject::Create("Checkpoint");
  checkpoint->transform()->SetPositionAndRotation({30, 0.02f, 60}, Euler(0, 90, 0));
  bound->SetResetPoint(checkpoint->transform());
  // The script holds forward from time 0, so these seconds cover the fall, the reset and some
  // riding on along +x.
  ride.RunSeconds(5);
  EXPECT_EQ(bound->resets, 1);
  const RideSample s = ride.Sample();
  EXPECT_GT(s.position.x, 30) << "rides on from the checkpoint, facing +x";
  EXPECT_NEAR(s.position.z, 60, 1.0f);
  EXPECT_NEAR(s.heading, 90, 5.0f);
}

TEST_F(EdgeOfTheWorld, WithoutAResetPointTheFallIsReportedOnce) {
  bound->SetResetPoint(nullptr);
  LogCapture errors;
  ride.RunSeconds(5);
  // Together the two counts show that the message came once and that nothing else was captured
  // with it.
  EXPECT_EQ(errors.entries().size(), 1u);
  EXPECT_EQ(errors.Count("no reset point"), 1u);
  EXPECT_EQ(bound->resets, 0);
}

}  // namespace
}  // namespace spokes
