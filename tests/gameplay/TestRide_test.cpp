#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "engine/runtime/GameSystems.h"
#include "gameplay/TestRide.h"

using namespace spokes;

namespace {

class TestRideTest : public ::testing::Test {
 protected:
  TestRideTest() {
    Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
    PlayerPrefs::OpenInMemory();
    engine.AddSystem(std::make_unique<InputSystem>());
    AddGameSystems(engine, {.waitForParsing = true});
  }
  ~TestRideTest() override {
    TestRide::bicycleOverride = -1;
    TestRide::trackOverride.clear();
    PlayerPrefs::Close();
  }
  TestRide* Open() {
    EXPECT_TRUE(SceneManager::LoadScene("Splash"));
    EXPECT_TRUE(SceneManager::LoadScene("TestRide"));
    engine.RunFrames(3);
    return FindObjectOfType<TestRide>();
  }
  Engine engine;
};

TEST_F(TestRideTest, SpawnsTheChosenBicycleOnTheTrackWithTheSceneButtonsAndCamera) {
  TestRide::bicycleOverride = 2;
  TestRide::trackOverride = "TrackFlat";
  TestRide* ride = Open();
  ASSERT_NE(ride, nullptr);
  ASSERT_TRUE(ride->rider);
  EXPECT_EQ(ride->rider->gameObject()->name, "Mountain(Clone)");  // template 2
  EXPECT_EQ(ride->rider->mobileControls.forward.get(), ride->forward.get());
  EXPECT_EQ(ride->rider->mobileControls.left.get(), ride->left.get());
  ASSERT_TRUE(ride->chaseCamera);
  EXPECT_EQ(ride->chaseCamera->target.get(), ride->rider->transform());
}

TEST_F(TestRideTest, HoldingTheForwardKeyRidesTheBicycleForward) {
  TestRide::trackOverride = "Flat";  // short names work as in the ride report
  TestRide* ride = Open();
  ASSERT_TRUE(ride && ride->rider);
  const Vector3 start = ride->rider->transform()->position();
  Input::state().KeyDown(KeyCode::UpArrow);  // the arrow holds the forward button
  engine.RunSeconds(3);
  EXPECT_EQ(ride->forward->buttonPressed, 1);
  const Vector3 moved = ride->rider->transform()->position() - start;
  EXPECT_GT(glm::dot(moved, ride->rider->transform()->forward()), 5.0f);
  Input::state().KeyUp(KeyCode::UpArrow);
  engine.RunFrames(2);
  EXPECT_EQ(ride->forward->buttonPressed, 0);
}

TEST_F(TestRideTest, UnknownTrackIsReportedAndNothingIsSpawned) {
  TestRide::trackOverride = "NoSuchTrack";
  LogCapture errors;
  TestRide* ride = Open();
  ASSERT_NE(ride, nullptr);
  EXPECT_FALSE(ride->rider);
  EXPECT_TRUE(errors.Contains("TestRide: the track 'NoSuchTrack' could not be opened"));
}

}  // namespace
