/*
 * Runs small scenes, written inline as JSON, through a real engine to check how balloons, spinning
 * objects and turntables move. The fixture keeps preferences in memory and adds the input system;
 * each test then loads its scene, steps frames by hand and compares transforms with values worked
 * out from speed and time. Input state and preferences are global, so the fixture resets them
 * around every test. Nothing moves until a frame is run, which makes the frame count and frame
 * length part of each expected value.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Euler.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/props/HotAirBalloon.h"
#include "gameplay/props/ObjRotate.h"
#include "gameplay/props/Rotator.h"
#include "tests/engine/math/MathExpect.h"
#include "tests/support/TempContent.h"

using namespace spokes;
using spokes::testing::SameRotation;
using spokes::testing::VecNear;

namespace {

constexpr double kFrame = 1.0 / 60;

class PropsTest : public ::testing::Test {
 protected:
  PropsTest() {
    PlayerPrefs::OpenInMemory();
    PrefKeys::kMode.Set(9);  // no mode: the gameplay controller sets nothing up
    engine.AddSystem(std::make_unique<InputSystem>());
    Input::state().Reset();
  }
  ~PropsTest() override {
    Input::state().Reset();
    PlayerPrefs::Close();
  }
  // Wraps the given objects in a scene document. It returns void because ASSERT_TRUE can only be
  // used in a void function.
  void Load(const std::string& objects) {
    content.Scene("Props", R"({"objects":[)" + objects + "]}");
    ASSERT_TRUE(SceneManager::LoadScene("Props")) << SceneManager::LastError();
  }
  // The named object must exist in the loaded scene, since the result is dereferenced unchecked.
  static Transform* Find(const char* name) { return GameObject::Find(name)->transform(); }
  // The second frame lets the engine see the key up, so that the next call counts as a new press.
  void PressP() {
    Input::state().KeyDown(KeyCode::P);
    engine.Frame(kFrame);
    Input::state().KeyUp(KeyCode::P);
    engine.Frame(kFrame);
  }

  // Declared before the engine so that it is destroyed after it: the scene's files outlive the
  // engine that loaded them.
  test::TempContent content;
  Engine engine;
};

// A, B and the balloon all lie at z = 0 and only C does not, so any drift in z betrays a flight
// towards C.
const char* kBalloonScene = R"(
  {"name":"Session","components":[{"type":"GameManager","fields":{"balloonWaypoints":{"ref":"wps"}}}]},
  {"name":"Waypoints","id":"wps","children":[
    {"name":"A","position":[0,10,0]},{"name":"B","position":[20,10,0]},{"name":"C","position":[0,10,40]}]},
  {"name":"Balloon","position":[10,10,0],"components":[{"type":"HotAirBalloon"}]})";

TEST_F(PropsTest, ABalloonDriftsBetweenEveryWaypointButTheLastAtFiveUnitsASecond) {
  // A fixed seed makes the choice of waypoints repeatable.
  Random::InitState(11);
  Load(kBalloonScene);
  Transform* balloon = Find("Balloon");
  Vector3 last = balloon->position();
  float minX = last.x, maxX = last.x;
  // One minute of frames. A and B are 20 units apart, 4 s at 5 units a second, which leaves time
  // to reach both ends.
  for (int i = 0; i < 60 * 60; ++i) {
    engine.Frame(kFrame);
    const Vector3 p = balloon->position();
    ASSERT_NEAR(p.z, 0, 1e-4f) << "heading for C, the last waypoint, at frame " << i;
    // An upper bound only, about 0.083 units a frame, because a step that ends at a waypoint may
    // be shorter.
    ASSERT_LE(glm::length(p - last), 5 * kFrame + 1e-4);
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    last = p;
  }
  EXPECT_NEAR(minX, 0, 1e-3f) << "reached A";
  EXPECT_NEAR(maxX, 20, 1e-3f) << "reached B";
}

TEST_F(PropsTest, ABalloonFacesTheWaypointItFliesTo) {
  Random::InitState(3);
  Load(kBalloonScene);
  auto* balloon = GameObject::Find("Balloon")->GetComponent<HotAirBalloon>();
  engine.Frame(kFrame);
  ASSERT_TRUE(balloon->currentWaypoint);
  // Indices 0 and 1 are A and B; 2 would be C.
  EXPECT_LE(balloon->counter, 1);
  // Measured after the step, which is along the same line, so the direction is unchanged. The
  // balloon starts 10 units from either waypoint and cannot have arrived, so the vector is not
  // zero.
  const Vector3 towards =
      glm::normalize(balloon->currentWaypoint->position() - balloon->transform()->position());
  EXPECT_THAT(balloon->transform()->forward(), VecNear(towards, 1e-4f));
}

TEST_F(PropsTest, ABalloonWithOneWaypointStaysWhereItIsAndSaysWhy) {
  // Created before Load so that a warning given while the scene loads is caught as well.
  LogCapture warnings(LogLevel::Warn);
  Load(
      R"({"name":"Session","components":[{"type":"GameManager","fields":{"balloonWaypoints":{"ref":"wps"}}}]},
          {"name":"Waypoints","id":"wps","children":[{"name":"A","position":[0,10,0]}]},
          {"name":"Balloon","position":[10,10,0],"components":[{"type":"HotAirBalloon"}]})");
  engine.RunFrames(60);
  EXPECT_THAT(Find("Balloon")->position(), VecNear(Vector3(10, 10, 0), 1e-6f));
  EXPECT_TRUE(warnings.Contains("HotAirBalloon on 'Balloon': balloonWaypoints needs at least two"));
}

TEST_F(PropsTest, ObjRotateSpinsEachListAboutTheObjectsOwnAxis) {
  Load(R"({"name":"Spinner","components":[{"type":"ObjRotate","fields":{
            "xRotate":[{"ref":"x"}],"yRotate":[{"ref":"y"}],"zRotate":[{"ref":"z"}],"zSpeed":-40}}]},
          {"name":"X","id":"x"},{"name":"Y","id":"y","rotation":[0,0,90]},{"name":"Z","id":"z"})");
  engine.RunFrames(30);  // half a second
  // The scene sets no x or y speed, so 10 degrees in half a second checks a default of 20 a
  // second; z gets -40 * 0.5 = -20.
  EXPECT_THAT(Find("X")->rotation(), SameRotation(Euler(10, 0, 0), 0.01f));
  EXPECT_THAT(Find("Y")->rotation(), SameRotation(Euler(0, 0, 90) * Euler(0, 10, 0), 0.01f))
      << "about its own, tipped-over y axis";
  EXPECT_THAT(Find("Z")->rotation(), SameRotation(Euler(0, 0, -20), 0.01f));
}

TEST_F(PropsTest, PressingPCyclesThePlayerThroughTheSkipPointsInOrder) {
  Load(
      R"({"name":"Spinner","components":[{"type":"ObjRotate","fields":{"checkPoints":{"ref":"points"}}}]},
          {"name":"Points","id":"points","children":[
            {"name":"P0","position":[0,0,0]},
            {"name":"P1","position":[10,1,0],"rotation":[0,90,0]},
            {"name":"P2","position":[20,2,5],"rotation":[0,180,0]}]},
          {"name":"Rider","tag":"Player","position":[-5,0,-5]})");
  Transform* player = Find("Rider");
  engine.RunFrames(120);
  EXPECT_THAT(player->position(), VecNear(Vector3(-5, 0, -5), 1e-6f)) << "no key, no skip";

  // Each position is a skip point raised by 3, so P1 at (10, 1, 0) gives (10, 4, 0), with the
  // point's own heading. The fourth press wraps round to P0.
  const struct {
    Vector3 position;
    float heading;
  } expected[] = {{{0, 3, 0}, 0}, {{10, 4, 0}, 90}, {{20, 5, 5}, 180}, {{0, 3, 0}, 0}};
  for (const auto& e : expected) {
    PressP();
    EXPECT_THAT(player->position(), VecNear(e.position, 1e-5f));
    EXPECT_THAT(player->rotation(), SameRotation(Euler(0, e.heading, 0), 0.01f));
  }
}

TEST_F(PropsTest, ARotatorStepsByCurveTimesSpeedEveryFrameWhateverItsLength) {
  Load(R"({"name":"Turntable","rotation":[20,0,10],"components":[{"type":"Rotator","fields":{
            "speed":90,"curve":{"keys":[{"time":0,"value":1}]}}}]})");
  Transform* table = Find("Turntable");
  // The curve is 1 throughout, so every frame adds 1 * 90 degrees. The three frames differ in
  // length, yet give 90, 180 and 270; a step scaled by time would not.
  engine.Frame(kFrame);
  EXPECT_THAT(table->rotation(), SameRotation(Euler(0, 90, 0), 0.01f)) << "tilt cleared";
  engine.Frame(1.0 / 20);
  EXPECT_THAT(table->rotation(), SameRotation(Euler(0, 180, 0), 0.01f));
  engine.Frame(1.0 / 200);
  EXPECT_THAT(table->rotation(), SameRotation(Euler(0, 270, 0), 0.01f));
}

}  // namespace
