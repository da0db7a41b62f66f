// The off-road levels as a player rides them: the finish on the start line counts only after a
// lap with its checkpoints taken in turn, the ground ends in a border nothing rides over (and
// what gets past it falls to the world's floor and comes back), and the objective speaks of the
// level's own track.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "core/GameMode.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/math/Euler.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/Content.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/FinishGate.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameRules.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/LevelRun.h"
#include "gameplay/levels/LevelBuilder.h"
#include "riding/BicycleController.h"
#include "riding/MobileButtonHandler.h"
#include "riding/WorldBound.h"
#include "tests/support/RunUntil.h"

using namespace spokes;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// ---- the finish's gate on its own -------------------------------------------------------------

struct GateWorld {
  Engine engine;
  // No systems are added, so between frames only the gate's own component and the test itself
  // change the checkpoints.
  GateWorld() { engine.SetActiveScene(engine.CreateScene("Track")); }
  // The body of a destructor runs before its members are destroyed, so the objects go while the
  // engine is still whole.
  ~GateWorld() { engine.DestroyAll(); }
  void Frame() { engine.Frame(1.0 / 60); }
};

// Reads each checkpoint's own active flag in list order, so one comparison covers both which
// checkpoints stand and which do not.
std::vector<bool> Standing(const std::vector<GameObject*>& checkpoints) {
  std::vector<bool> up;
  for (GameObject* c : checkpoints) up.push_back(c->activeSelf());
  return up;
}

}  // namespace

TEST(FinishGate, RaisesTheCheckpointsOneAtATimeAndOpensAfterTheLast) {
  GateWorld world;
  std::vector<GameObject*> cps;
  for (const char* name : {"A", "B", "C"}) cps.push_back(GameObject::Create(name));
  auto* gate = GameObject::Create("Finish")->AddComponent<FinishGate>();
  // List order is the order of taking: A must fall before B rises. The links are all made before
  // the first frame, in which the gate raises A and leaves the others down.
  for (GameObject* c : cps) gate->checkPoints.emplace_back(c);
  world.Frame();
  EXPECT_EQ(Standing(cps), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(gate->Open());

  // Taking a checkpoint switches it off (the bicycle's trigger handling does); the next rises.
  const std::vector<std::vector<bool>> after = {{false, true, false}, {false, false, true}};
  // Covers the first two checkpoints: with i = 0, A goes down, B rises and passed becomes 1. The
  // last one is taken after the loop, because nothing rises after it and the gate opens instead.
  for (size_t i = 0; i < after.size(); ++i) {
    cps[i]->SetActive(false);
    world.Frame();
    EXPECT_EQ(Standing(cps), after[i]) << "after checkpoint " << i;
    EXPECT_FALSE(gate->Open()) << "after checkpoint " << i;
    EXPECT_EQ(gate->passed, static_cast<int>(i) + 1);
  }
  cps[2]->SetActive(false);
  world.Frame();
  EXPECT_TRUE(gate->Open());
  EXPECT_EQ(Standing(cps), (std::vector<bool>{false, false, false}));
}

TEST(FinishGate, ALinkToNothingIsPassedOverAndNoCheckpointsLeaveItOpen) {
  GateWorld world;
  GameObject* real = GameObject::Create("Real");
  auto* gate = GameObject::Create("Finish")->AddComponent<FinishGate>();
  // The empty link comes first on purpose. It counts as passed, so one frame brings passed to 1
  // and raises the real checkpoint behind it, yet the gate stays shut until that one is taken too.
  gate->checkPoints = {Ref<GameObject>(), Ref<GameObject>(real)};
  auto* none = GameObject::Create("Bare")->AddComponent<FinishGate>();
  world.Frame();
  EXPECT_EQ(gate->passed, 1);
  EXPECT_TRUE(real->activeSelf());
  EXPECT_FALSE(gate->Open());
  EXPECT_TRUE(none->Open());
}

// ---- rides through the gameplay scene ----------------------------------------------------------

namespace {

class OffroadRide : public ::testing::Test {
 protected:
  // The rides use the source tree's own levels, while the preferences live in memory, so a ride
  // neither depends on saved progress nor changes it.
  OffroadRide() {
    Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
    PlayerPrefs::OpenInMemory();
  }
  // The run is destroyed first, while the preferences it may use are still open. The input state
  // is reached through a static call and outlives the run, so it is reset or a held key would leak
  // into the next test.
  ~OffroadRide() override {
    run.reset();
    Input::state().Reset();
    PlayerPrefs::Close();
  }
  // Starts a fresh ride of one level with a scripted input. The reference returned points into
  // run, so it is good only until the next Open, which destroys that ride.
  LevelRun& Open(GameMode mode, int level, const std::string& script, bool autopilot = false) {
    std::string error;
    auto parsed = SessionScript::Parse(script, error);
    EXPECT_TRUE(parsed) << error;
    run.reset();  // one engine at a time
    // Without the reset above, this assignment would build the new LevelRun before destroying the
    // old one, and two engines would exist for a moment.
    run = std::make_unique<LevelRun>();
    run->SetAutopilot(autopilot);
    EXPECT_TRUE(run->Open(static_cast<int>(mode), level, 0, *parsed, error)) << error;
    return *run;
  }
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return test::RunUntil(*run, done, seconds);
  }
  std::unique_ptr<LevelRun> run;
};

// Every object has a Transform, so searching for transforms reaches them all. The true argument
// takes in inactive objects as well, which matters because the gate keeps all but one checkpoint
// switched off.
std::vector<GameObject*> Tagged(const std::string& tag) {
  std::vector<GameObject*> found;
  for (Transform* t : FindObjectsOfType<Transform>(true))
    if (t->gameObject()->tag == tag) found.push_back(t->gameObject());
  return found;
}

}  // namespace

TEST_F(OffroadRide, ReversingOffTheStartIsNoFinishInEitherMode) {
  // Every level's finish carries the same gate (the level content tests check it); one level
  // in each mode rides it.
  struct Case {
    int level;
    GameMode mode;
  };
  for (const Case& c : {Case{1, GameMode::Offroad}, Case{3, GameMode::OffroadRacing}}) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", mode " +
                 std::to_string(static_cast<int>(c.mode)));
    LevelRun& ride = Open(c.mode, c.level, "0:backward");
    ASSERT_TRUE(RunUntil([&] { return ride.Sample().state == "riding"; }, 60));
    // Taken only once the state is "riding", so movement while the level loads or settles does not
    // count as distance ridden.
    const Vector3 start = ride.Sample().position;
    // The result is dropped because running out of the 15 seconds is the expected end here;
    // stopping early at "over" just saves time when the ride does end.
    RunUntil([&] { return ride.Sample().state == "over"; }, 15);
    const Vector3 moved = ride.Sample().position - start;
    // Measured on the ground plane only, so a drop in height cannot pass for riding. Without this
    // check a bicycle that never moved would also give the outcome "none" and prove nothing.
    EXPECT_GT(std::hypot(moved.x, moved.z), 10.0f) << "the bicycle never went back over the line";
    EXPECT_EQ(ride.Outcome().outcome, "none") << "finished by reversing off the start";
  }
}

TEST_F(OffroadRide, ALapTakesEveryCheckpointInTurnAndCompletesTheRideOnce) {
  LevelRun& ride = Open(GameMode::Offroad, 1, "0:none", true);
  ASSERT_TRUE(RunUntil([&] { return ride.Sample().state == "riding"; }, 60));
  // Collected once, lowered checkpoints included, so the same objects can be counted in every
  // frame of the lap and looked at again after it.
  const std::vector<GameObject*> checkpoints = Tagged("CheckPoint");
  ASSERT_GE(checkpoints.size(), 2u);
  size_t mostStanding = 0;
  const bool over = RunUntil(
      [&] {
        size_t standing = 0;
        for (GameObject* c : checkpoints) standing += c->activeSelf();
        // Keeps the highest count seen in any sample. A final value of 1 shows both that some
        // checkpoint did rise and that two never stood together; a check at the end alone would
        // miss an overlap in mid-lap.
        mostStanding = std::max(mostStanding, standing);
        return ride.Sample().state == "over";
      },
      GameRules::kOffroadTimeLimit + 40);
  ASSERT_TRUE(over) << "the autopilot did not get round";
  EXPECT_EQ(mostStanding, 1u) << "only the next checkpoint to pass stands";
  for (GameObject* c : checkpoints) EXPECT_FALSE(c->activeSelf()) << c->name << " never taken";
  // The outcome is read after these extra seconds, so a second payment at the line would show as
  // more than 1000 coins.
  ride.RunSeconds(5);  // the bicycle is parked past the line: nothing more is paid
  const LevelOutcome o = ride.Outcome();
  EXPECT_EQ(o.outcome, "complete");
  EXPECT_EQ(o.coinsEarned, 1000);
  EXPECT_EQ(o.unlocked, 1);
}

// Level 3 appears in both modes, so the text has to follow the mode as well as the track: the same
// snow track gives two different sentences.
TEST_F(OffroadRide, TheObjectiveSpeaksOfTheLevelsTrackAndMode) {
  struct Case {
    int level;
    GameMode mode;
    const char* says;
  };
  const Case cases[] = {
      {1, GameMode::Offroad, "the canyon track"},
      {3, GameMode::Offroad, "the snow track"},
      {3, GameMode::OffroadRacing, "riders once round the snow track and cross the finish first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Open(c.mode, c.level, "0:none");
    run->SetPressesOk(false);
    ASSERT_TRUE(
        RunUntil([&] { return GameManager::instance && GameManager::instance->levelInfo; }, 30));
    // Read only after the wait above has seen both the manager and its levelInfo; before that the
    // instance may be null and the text not yet about this level.
    const std::string& text = GameManager::instance->textToWrote;
    EXPECT_THAT(text, HasSubstr(c.says));
    EXPECT_THAT(text, Not(HasSubstr("dirt")));
  }
}

// ---- the border ---------------------------------------------------------------------------------

namespace {

struct LoadedLevel {
  Engine engine;
  // The systems and an active scene are in place before the level is added to it, and one frame
  // runs before the constructor returns, so the test can look up the level's objects straight
  // away. A failed load is kept in loaded for the test to report.
  explicit LoadedLevel(const std::string& name) {
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    engine.AddSystem(std::make_unique<SceneLoadSystem>())->waitForParsing = true;
    engine.SetActiveScene(engine.CreateScene("GamePlay"));
    loaded = SceneManager::LoadScene(name, LoadSceneMode::Additive);
    engine.Frame(1.0 / 60);
  }
  ~LoadedLevel() { engine.DestroyAll(); }
  bool loaded = false;
};

// The direction is the sign the button gives its axis: 1 for forward and right, -1 for backward
// and left.
MobileButtonHandler* Button(const char* name, int direction) {
  auto* b = GameObject::Create(name)->AddComponent<MobileButtonHandler>();
  b->direction = direction;
  return b;
}

}  // namespace

// A bicycle ridden flat out at each edge of the ground, and one dropped outside the border.
TEST(OffroadBorder, NothingRidesOverTheEdgeAndWhatGetsPastFallsAndComesBack) {
  constexpr float kHalf = 160;  // the levels' ground is 320 m across
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE("Level" + std::to_string(level));
    LoadedLevel world("Level" + std::to_string(level));
    ASSERT_TRUE(world.loaded) << SceneManager::LastError();
    LevelInfo* info = FindObjectOfType<LevelInfo>();
    WorldBound* bound = WorldBound::Find();
    ASSERT_TRUE(info && bound);
    // One button shared by all four edge riders, so a single press sets them all off in the same
    // frame.
    MobileButtonHandler* forward = Button("Forward", 1);
    // Puts a bicycle at a place and heading with the given pedal as its forward button; the other
    // three buttons are new for each bicycle and are never pressed. Each bicycle is also handed to
    // the border's watch, so a fall by any of the five would add to resets.
    auto riderAt = [&](Vector3 at, float heading, MobileButtonHandler* pedal) {
      GameObject* bike =
          Instantiate(Resources::Load("Bicycles/Bicycle0"), at, Euler(0, heading, 0));
      auto* c = bike->GetComponent<BicycleController>();
      c->mobileControls = {pedal, Button("Backward", -1), Button("Right", 1), Button("Left", -1)};
      bound->Watch(*c);
      return c;
    };
    // 30 m in from the middle of each edge, on the ground, heading straight out: +z, +x, -z, -x.
    std::vector<BicycleController*> riders;
    for (int k = 0; k < 4; ++k) {
      // The heading also gives the place: k = 1 is 90 degrees, with sine 1 and cosine 0, so the
      // rider stands at x = 130, z = 0 and faces +x.
      const float h = 90.0f * k, r = glm::radians(h);
      Vector3 at(std::sin(r) * (kHalf - 30), 200, std::cos(r) * (kHalf - 30));
      RaycastHit ground;
      ASSERT_TRUE(Physics::Raycast(at, {0, -1, 0}, ground, 400));
      // The ray starts at a height of 200 and reaches down to -200 to find the ground under this
      // spot. The extra 0.3 keeps the bicycle from starting inside it.
      at.y = ground.point.y + 0.3f;
      riders.push_back(riderAt(at, h, forward));
    }
    // At x = 170, 10 m past the edge, with a pedal of its own that nobody presses, so it simply
    // drops.
    BicycleController* outside = riderAt({kHalf + 10, 60, 0}, 0, Button("Idle", 1));
    PointerEventData touch;
    // No release follows, so the pedal stays down for the whole 15 seconds.
    forward->OnPointerDown(touch);
    std::optional<Vector3> putBack;  // where the one outside was put, from the start
    for (int frame = 0; frame < 15 * 60; ++frame) {
      world.engine.Frame(1.0 / 60);
      // Caught in the first frame that shows the reset, since the bicycle may roll on afterwards;
      // the optional keeps later frames from overwriting it.
      if (bound->resets == 1 && !putBack)
        putBack = outside->transform()->position() - info->startPos->position();
      for (BicycleController* c : riders) {
        const Vector3 p = c->transform()->position();
        // The ground is square, so the larger of the two distances is the one that matters. The
        // limit is 159, checked in each of the 900 frames, so a rider that crosses and is brought
        // back is caught too.
        ASSERT_LT(std::max(std::abs(p.x), std::abs(p.z)), kHalf - 1)
            << c->transform()->eulerAngles().y << " rode over the edge at " << p.x << ", " << p.z;
      }
    }
    // Exactly one: zero would mean the dropped bicycle never came back, and two that a rider got
    // past or the same one fell again.
    EXPECT_EQ(bound->resets, 1) << "only the one outside the border falls";
    ASSERT_TRUE(putBack);
    EXPECT_LT(glm::length(*putBack), 0.5f) << "the one outside the border is back at the start";
  }
}
