/*
 * Plays the test ride as a player would: key, mouse or script input presses the on-screen buttons,
 * the engine is stepped by hand, and the tests read back the bicycle's motion, the camera's state
 * and the sound. The fixture owns the engine, and Open loads the scene and lets a few frames pass.
 * Track, bicycle and script choices are static overrides, so they are set before Open and cleared
 * when the fixture goes. Input and the time scale are global too and are reset in the same place.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/TestRide.h"
#include "gameplay/TestRideLook.h"
#include "gameplay/TestRideScript.h"
#include "riding/camera/PerfectMouseLook.h"

#include "riding/audio/BicycleSounds.h"

using namespace spokes;

namespace {

class TestRideTest : public ::testing::Test {
 protected:
  // Preferences are opened in memory before any system is added, so a test starts with none stored
  // and leaves none behind.
  TestRideTest() {
    Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
    PlayerPrefs::OpenInMemory();
    engine.AddSystem(std::make_unique<InputSystem>());
    AddGameSystems(engine, {.waitForParsing = true});
  }
  // Runs even when an ASSERT has ended the test early, so a key still held or a time scale of 0
  // does not reach the next test. The engine is a member and is destroyed only after this body.
  ~TestRideTest() override {
    TestRide::bicycleOverride = -1;
    TestRide::trackOverride.clear();
    TestRide::scriptOverride.reset();
    Input::state().Reset();
    Time::SetTimeScale(1);
    PlayerPrefs::Close();
  }
  // Goes by way of Splash, so a second call in the same test also gets a newly loaded ride. The
  // EXPECTs do not stop the test, and the result can be null, so callers check it.
  TestRide* Open() {
    EXPECT_TRUE(SceneManager::LoadScene("Splash"));
    EXPECT_TRUE(SceneManager::LoadScene("TestRide"));
    engine.RunFrames(3);
    return FindObjectOfType<TestRide>();
  }
  // The loudest sample of the next tenth of a second of what the game is playing.
  static float MixedPeak() {
    Mixer& mixer = AudioSystem::Current()->mixer();
    // The buffer holds samples for every channel, while Mix is given the length of one channel: at
    // 48000 Hz in stereo that is 9600 floats for 4800 frames.
    std::vector<float> out(static_cast<std::size_t>(mixer.sampleRate() / 10 * mixer.channels()));
    mixer.Mix(out.data(), mixer.sampleRate() / 10);
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    return peak;
  }
  static float Speed(const TestRide& ride) { return glm::length(ride.rider->rb->velocity()); }
  Engine engine;
};

TEST_F(TestRideTest, SpawnsTheChosenBicycleOnTheTrackWithTheSceneButtonsAndCamera) {
  TestRide::bicycleOverride = 2;
  TestRide::trackOverride = "TrackFlat";
  TestRide* ride = Open();
  ASSERT_NE(ride, nullptr);
  ASSERT_TRUE(ride->rider);
  EXPECT_EQ(ride->rider->gameObject()->name, "Mountain(Clone)");  // template 2
  // Compares identity, not state: the rider must hold the scene's own buttons, or presses on the
  // screen would not reach it.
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
  // Projecting the movement on the bicycle's heading means that sliding sideways or rolling back
  // cannot pass.
  EXPECT_GT(glm::dot(moved, ride->rider->transform()->forward()), 5.0f);
  Input::state().KeyUp(KeyCode::UpArrow);
  engine.RunFrames(2);
  EXPECT_EQ(ride->forward->buttonPressed, 0);
}

TEST_F(TestRideTest, TheBicycleIsHeardWhileRidingAndSilentAtRest) {
  TestRide::trackOverride = "Flat";
  TestRide* ride = Open();
  ASSERT_TRUE(ride && ride->rider);
  engine.RunSeconds(2);  // settled on its wheels after the spawn
  EXPECT_LT(Speed(*ride), kStillSpeed);
  EXPECT_EQ(MixedPeak(), 0.f) << "standing still makes no sound";

  Input::state().KeyDown(KeyCode::UpArrow);
  engine.RunSeconds(4);
  EXPECT_GT(MixedPeak(), 0.05f) << "pedalling along the road";
  Time::SetTimeScale(0);
  engine.RunFrames(30);  // half a second of real time; game time stands still
  EXPECT_EQ(MixedPeak(), 0.f) << "a paused ride is silent";
  Time::SetTimeScale(1);
  engine.RunSeconds(0.5);
  EXPECT_GT(MixedPeak(), 0.05f) << "and sounds again when it goes on";
  Input::state().KeyUp(KeyCode::UpArrow);
  engine.RunSeconds(0.5);
  EXPECT_GT(MixedPeak(), 0.02f) << "coasting";

  Input::state().KeyDown(KeyCode::DownArrow);
  auto forwardSpeed = [ride] {
    // Signed speed along the heading, so rolling backwards counts as below zero and ends the
    // braking loop too.
    return glm::dot(ride->rider->rb->velocity(), ride->rider->transform()->forward());
  };
  // The limit of 600 frames, ten seconds at 60 a second, keeps a bicycle that never stops from
  // hanging the test; the speed check below then fails instead.
  for (int i = 0; i < 600 && forwardSpeed() > 0; ++i) engine.RunFrames(1);  // until it stops
  Input::state().KeyUp(KeyCode::DownArrow);
  engine.RunSeconds(2);
  EXPECT_LT(Speed(*ride), kStillSpeed);
  EXPECT_EQ(MixedPeak(), 0.f) << "silent again once stopped";
}

TEST_F(TestRideTest, TyresSoundOfTheGroundTheyRollOn) {
  for (const char* track : {"Flat", "Bumpy"}) {
    SCOPED_TRACE(track);
    TestRide::trackOverride = track;
    TestRide* ride = Open();
    ASSERT_TRUE(ride && ride->rider);
    auto* sounds = ride->rider->GetComponent<BicycleSounds>();
    ASSERT_TRUE(sounds && sounds->roadTyre && sounds->dirtTyre);
    Input::state().KeyDown(KeyCode::UpArrow);
    engine.RunSeconds(3);
    Input::state().KeyUp(KeyCode::UpArrow);
    const bool dirt = std::string(track) == "Bumpy";  // a height field of loose ground
    // The two checks together demand that exactly one of the tyre sounds has volume, so a mix of
    // both fails on either track.
    EXPECT_EQ(sounds->dirtTyre->volume > 0, dirt);
    EXPECT_EQ(sounds->roadTyre->volume > 0, !dirt);
  }
}

TEST_F(TestRideTest, ADropLandsWithAThudAsLoudAsItWasHard) {
  TestRide::trackOverride = "Drop";  // a 3 m drop off the end of a platform
  TestRide* ride = Open();
  ASSERT_TRUE(ride && ride->rider);
  auto landings = [] {
    // Keeps the order in which the clips were played, so front() below is the first landing.
    std::vector<float> volumes;
    for (const PlayedClip& c : AudioSystem::Current()->PlayedClips())
      if (c.clip == "landing") volumes.push_back(c.volume);
    return volumes;
  };
  engine.RunSeconds(2);
  EXPECT_TRUE(landings().empty()) << "settling on the start after the spawn is no landing";
  Input::state().KeyDown(KeyCode::UpArrow);
  // Gives up after 1800 frames, thirty seconds at 60 a second, and stops at the first thud so that
  // later bounces do not matter.
  for (int i = 0; i < 60 * 30 && landings().empty(); ++i) engine.RunFrames(1);
  const std::vector<float> heard = landings();
  ASSERT_FALSE(heard.empty()) << "no thud at the bottom of the drop";
  EXPECT_GT(heard.front(), 0.6f) << "3 m down lands at about 7.7 m/s: nearly full volume";
}

TEST_F(TestRideTest, RidingButtonsClickWhenPressed) {
  TestRide::trackOverride = "Flat";
  TestRide* ride = Open();
  ASSERT_TRUE(ride && ride->rider);
  auto clicks = [] {
    int n = 0;
    for (const PlayedClip& c : AudioSystem::Current()->PlayedClips()) n += c.clip == "click";
    return n;
  };
  TestRide::scriptOverride.reset();
  auto* player = ride->gameObject()->AddComponent<TestRideScript>();
  std::string error;
  // The result is dereferenced without a check, so the script text here has to parse.
  player->script = *RideScript::Parse("0:forward;0.5:none;1:forward+left", error);
  player->ride = ride;
  engine.RunSeconds(0.2);
  EXPECT_EQ(clicks(), 1) << "a click on the press, not on the release";
  engine.RunSeconds(1);
  // The press at 0 s gave one click; at 1 s forward and left go down together and give two more,
  // which makes three by 1.2 s.
  EXPECT_EQ(clicks(), 3);
}

TEST_F(TestRideTest, AScriptRidesThroughTheOnScreenButtons) {
  TestRide::trackOverride = "Flat";
  std::string error;
  TestRide::scriptOverride = RideScript::Parse("0:forward;3:none", error);
  TestRide* ride = Open();
  ASSERT_TRUE(ride && ride->rider);
  const Vector3 start = ride->rider->transform()->position();
  engine.RunSeconds(1);
  EXPECT_EQ(ride->forward->buttonPressed, 1);
  // Brings the script to 3.5 s, half a second past the release.
  engine.RunSeconds(2.5);
  EXPECT_EQ(ride->forward->buttonPressed, 0) << "released at 3 s";
  const Vector3 moved = ride->rider->transform()->position() - start;
  EXPECT_GT(glm::dot(moved, ride->rider->transform()->forward()), 5.0f);
}

TEST_F(TestRideTest, DraggingTheViewLooksAroundButMovingTheMouseOrDraggingAButtonDoesNot) {
  TestRide::trackOverride = "Flat";
  TestRide* ride = Open();
  ASSERT_TRUE(ride && ride->rider && ride->chaseCamera);
  auto* look = ride->chaseCamera->GetComponent<PerfectMouseLook>();
  ASSERT_NE(look, nullptr);
  engine.RunSeconds(1);
  InputState& in = Input::state();
  // Moves the pointer 120 pixels to the right in ten steps of 12, one frame each, and tells
  // whether the view reacted in any of them. The flag is gathered on every step because it may
  // drop again before the drag ends.
  auto drag = [&](Vector2 from, bool button) {
    // Puts the pointer in place without any movement first, so that the press lands exactly on the
    // starting point.
    in.MouseMotion(from, {0, 0});
    if (button) in.MouseButtonDown(0);
    engine.RunFrames(1);
    bool moved = false;
    for (int i = 1; i <= 10; ++i) {
      in.MouseMotion(from + Vector2(12.f * i, 0), {12, 0});
      engine.RunFrames(1);
      moved = moved || look->movement;
    }
    if (button) in.MouseButtonUp(0);
    engine.RunSeconds(1);  // the pointer rests
    return moved;
  };
  EXPECT_FALSE(drag({640, 300}, false)) << "moving the mouse over the view";
  // Counted from the bottom right corner of a 1280 by 720 view, which gives the point (1165, 605).
  const Vector2 forwardButton{1280 - 40 - 75, 720 - 40 - 75};
  EXPECT_FALSE(drag(forwardButton, true)) << "a drag that starts on a riding button";
  EXPECT_TRUE(drag({640, 300}, true)) << "a drag over the view";
  // Holds only because drag() ends with a second in which the pointer does not move.
  EXPECT_FALSE(look->movement) << "the chase has the camera back once the pointer rests";
  EXPECT_FALSE(look->enabled());
}

TEST_F(TestRideTest, UnknownTrackIsReportedAndNothingIsSpawned) {
  TestRide::trackOverride = "NoSuchTrack";
  TestRide* ride = Open();
  ASSERT_NE(ride, nullptr);
  // The scene itself still loads; only the rider stays empty, so code that uses the ride has to
  // check for it.
  EXPECT_FALSE(ride->rider);
}

}  // namespace
