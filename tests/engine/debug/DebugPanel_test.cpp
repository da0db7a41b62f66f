/*
 * Checks that a debug row exists for as long as its handle does, with its text worked out anew at
 * each Snapshot, and that the frame timer averages recent frames only. The row list is static and
 * shared by the tests, so each test's handles must go out of scope to leave it empty for the next.
 */
#include "engine/debug/DebugPanel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/debug/FrameTimer.h"
#include "engine/log/LogCapture.h"

namespace spokes {
namespace {

using ::testing::ElementsAre;

TEST(DebugPanel, RowsLiveAsLongAsTheirHandles) {
  float speed = 4.5f;
  bool airborne = false;
  {
    // The functions capture by reference, so the changes below show up in the Snapshot. The
    // captured variables must outlive the handles, hence the inner scope.
    auto a = DebugPanel::AddRow("Bicycle", "speed",
                                [&] { return std::to_string(static_cast<int>(speed)); });
    auto b = DebugPanel::AddRow("Bicycle", "isAirborne", [&] { return airborne ? "yes" : "no"; });
    speed = 7;
    airborne = true;
    EXPECT_THAT(DebugPanel::Snapshot(),
                ElementsAre("Bicycle / speed: 7", "Bicycle / isAirborne: yes"));
    // Moving hands over the duty to remove the row: the emptied handle must not remove it when
    // destroyed.
    DebugPanel::RowHandle moved = std::move(a);
    EXPECT_EQ(DebugPanel::rows().size(), 2u) << "moving keeps the row";
    moved.Reset();
    EXPECT_THAT(DebugPanel::Snapshot(), ElementsAre("Bicycle / isAirborne: yes"));
  }
  EXPECT_TRUE(DebugPanel::rows().empty());
}

TEST(DebugPanel, AFailingValueShowsTheErrorAndAMissingOneIsRefused) {
  // The exception must be caught while the Snapshot is built, so that one bad row does not cost
  // the others.
  auto bad = DebugPanel::AddRow("Ads", "state",
                                []() -> std::string { throw std::runtime_error("no adapter"); });
  EXPECT_THAT(DebugPanel::Snapshot(), ElementsAre("Ads / state: (error: no adapter)"));
  LogCapture errors;
  auto none = DebugPanel::AddRow("Ads", "nothing", nullptr);
  EXPECT_FALSE(none.active());
  EXPECT_TRUE(errors.Contains("AddRow('Ads', 'nothing'): no value function"));
  EXPECT_EQ(DebugPanel::rows().size(), 1u);
}

TEST(FrameTimer, SplitsFramesIntoSimulationAndDrawingOverHalfASecond) {
  FrameTimer t;
  EXPECT_EQ(t.framesPerSecond(), 0);
  for (int i = 0; i < 60; ++i) t.AddFrame(20, 12);  // 50 fps, 8 ms simulating
  EXPECT_NEAR(t.framesPerSecond(), 50, 1e-9);
  EXPECT_NEAR(t.drawMs(), 12, 1e-9);
  EXPECT_NEAR(t.simulationMs(), 8, 1e-9);
  // Sixty frames of 10 ms make 600 ms, more than the half second averaged over, so no 20 ms frame
  // is left in the result.
  for (int i = 0; i < 60; ++i) t.AddFrame(10, 5);  // the old frames age out
  EXPECT_NEAR(t.framesPerSecond(), 100, 1e-9);
  t.AddFrame(10, 50);  // drawing cannot take longer than the frame
  EXPECT_LE(t.drawMs(), t.frameMs());
}

}  // namespace
}  // namespace spokes
