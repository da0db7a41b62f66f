// A computer rider's trigger reactions in a small race scene: the finish, and mud in and out.
// The riders are fixture bodies (kinematic, with a box collider and the rider's controller),
// moved into the volumes so that the physics reports them; the scene's gameplay controller has
// no mode, so it sets nothing up, and a failure panel whose text the outcome writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "core/PrefKeys.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Content.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "gameplay/GameManager.h"
#include "gameplay/racing/AiCycleController.h"
#include "gameplay/racing/VehicleInfo.h"
#include "tests/support/TempContent.h"

using namespace spokes;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kNoMode = 9;

// A trigger box 20 wide and 4 deep, centred on z: the mud at 10 spans 8 to 12 and the finish at 30
// spans 28 to 32. Both riders, at x = -2 and 2, fit within the width.
std::string Volume(const std::string& name, const std::string& tag, float z) {
  return R"({"name":")" + name + R"(","tag":")" + tag + R"(","position":[0,1,)" +
         std::to_string(z) +
         R"(],"components":[{"type":"BoxCollider","fields":{"isTrigger":true,"size":[20,4,4]}}]})";
}

// The splash's id is built from the rider's name, so each mudParticle link finds that rider's own
// child. The starting drag of 6 is well away from the 0.1 that leaving mud sets, so the change can
// be seen.
std::string AiRider(const std::string& name, float x) {
  return R"({"name":")" + name + R"(","position":[)" + std::to_string(x) + R"(,1,0],
    "components":[
      {"type":"Rigidbody","fields":{"isKinematic":true,"useGravity":false,"drag":6}},
      {"type":"BoxCollider","fields":{"size":[0.5,1,1.6]}},
      {"type":"AiCycleController","fields":{"MudMatTyreMaterial":"RiderTyre",
        "mudParticle":{"ref":")" +
         name + R"(Splash"}}}],
    "children":[{"name":"MudSplash","id":")" +
         name + R"(Splash","active":false}]})";
}

// "Crashed" is the text the panel starts with, so a test can tell an untouched panel from one the
// outcome has written to.
const std::string kScene = R"({"objects":[
  {"name":"Progress","components":[{"type":"DatabaseManager"},{"type":"Data_Container"}]},
  {"name":"Session","components":[{"type":"GameManager","fields":{
      "missionFailPanel":{"ref":"failPanel"}}}]},
  {"name":"FailPanel","id":"failPanel","active":false,"children":[{"name":"Card","children":[
      {"name":"Reason","components":[{"type":"Text","fields":{"text":"Crashed"}}]}]}]},
  )" + Volume("Finish", "EndPoint", 30) +
                           "," + Volume("Mud", "mud", 10) + "," + AiRider("Rider0", -2) + "," +
                           AiRider("Rider1", 2) + "]}";

class AiRace {
 public:
  // The mode and the files must be in place before the scene loads, as its objects may read them
  // on waking. The frame at the end lets them start before a test moves a rider.
  AiRace() {
    PlayerPrefs::OpenInMemory();
    PrefKeys::kMode.Set(kNoMode);
    content.Write("materials/RiderTyre.json", R"({"color": [0.3, 0.2, 0.1, 0.8]})");
    content.Scene("AiRace", kScene);
    AddGameSystems(engine, {.waitForParsing = true});
    EXPECT_TRUE(SceneManager::LoadScene("AiRace")) << SceneManager::LastError();
    gm = GameManager::instance.get();
    engine.Frame(kFrame);
  }
  // The objects go first, while the preferences are still open for anything they do on the way
  // out.
  ~AiRace() {
    engine.DestroyAll();
    PlayerPrefs::Close();
  }
  AiCycleController* Rider(const std::string& name) const {
    return GameObject::Find(name)->GetComponent<AiCycleController>();
  }
  // Jumps along z and keeps the rider's x, so volumes in between are not touched: going from 0 to
  // 30 skips the mud. The two frames let the physics report the entry or exit, and they count
  // towards any delay a test measures.
  void MoveTo(const std::string& name, float z) {
    Transform* t = GameObject::Find(name)->transform();
    t->SetPosition({t->position().x, 1, z});
    engine.RunFrames(2, kFrame);
  }
  std::string FailText() const {
    return gm->missionFailPanel->transform()
        ->Find("Card/Reason")
        ->gameObject()
        ->GetComponent<Text>()
        ->text;
  }
  bool Splash(const std::string& name) const { return Rider(name)->mudParticle->activeSelf(); }
  float TyreAlpha() const { return Rider("Rider0")->MudMatTyreMaterial->color.a; }

  // Declared before the engine, so it is destroyed after it and the folder outlasts whatever was
  // loaded from it.
  test::TempContent content;
  Engine engine;
  GameManager* gm = nullptr;
};

TEST(AiCycleController, AComputerRiderAtTheFinishFirstLosesTheRaceForThePlayer) {
  AiRace race;
  race.MoveTo("Rider0", 30);
  EXPECT_TRUE(race.gm->isGameOver);
  EXPECT_EQ(race.gm->outcome, GameManager::Outcome::Fail);
  EXPECT_EQ(race.gm->failReason, 2);
  EXPECT_EQ(race.FailText(), "You Lose");
  // The second rider home changes nothing.
  race.MoveTo("Rider1", 30);
  EXPECT_EQ(race.gm->failReason, 2);
}

TEST(AiCycleController, AComputerRiderAtTheFinishAfterTheRideEndedChangesNothing) {
  struct Case {
    const char* what;
    void (*end)(GameManager&);
    GameManager::Outcome outcome;
    int failReason;
  };
  const Case cases[] = {
      {"the player already out of lives", [](GameManager& gm) { gm.MissionFail(0); },
       GameManager::Outcome::Fail, 0},
      {"the player finished first", [](GameManager& gm) { gm.MissionComplete(); },
       GameManager::Outcome::Complete, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AiRace race;
    // The ride is ended before the rider reaches the line, so the finish meets a game already
    // over. The outcome and reason must stay as this call left them; -1 is the reason when nothing
    // has failed.
    c.end(*race.gm);
    race.MoveTo("Rider0", 30);
    EXPECT_EQ(race.gm->outcome, c.outcome);
    EXPECT_EQ(race.gm->failReason, c.failReason);
    EXPECT_EQ(race.FailText(), "Crashed") << "no \"You Lose\"";
  }
}

// The material file gives an alpha of 0.8, so the zero seen here comes from the rider's start and
// not from the content.
TEST(AiCycleController, StartsWithCleanTyres) {
  AiRace race;
  EXPECT_FLOAT_EQ(race.TyreAlpha(), 0);
  EXPECT_FLOAT_EQ(race.Rider("Rider0")->colour.a, 0);
  EXPECT_FLOAT_EQ(race.Rider("Rider0")->colour.r, 0.3f) << "only the alpha is cleared";
}

TEST(AiCycleController, MudSplashesAtOnceAndDarkensTheTyresInOneStepAfterADelay) {
  AiRace race;
  // Taken before the move, so its two frames are part of the measured time; the tolerance of three
  // frames below leaves room for them.
  const double entered = Time::time();
  race.MoveTo("Rider0", 10);
  EXPECT_TRUE(race.Splash("Rider0"));
  EXPECT_FALSE(race.Splash("Rider1"));
  // Holds each distinct alpha seen. A gradual fade would leave many values; a single step leaves
  // just 0 and 0.5.
  std::set<float> seen;
  double changedAt = -1;
  while (Time::time() - entered < 3) {
    race.engine.Frame(kFrame);
    seen.insert(race.TyreAlpha());
    // Notes only the first frame with any tint, which should come about 2.33 s after entry: 1.5 s
    // and then 50 frames at 60 a second.
    if (changedAt < 0 && race.TyreAlpha() > 0) changedAt = Time::time() - entered;
  }
  EXPECT_EQ(seen.size(), 2u) << "clean, then the whole half at once";
  EXPECT_NEAR(race.TyreAlpha(), 0.5f, 1e-4);
  // 1.5 s, then 50 frames.
  EXPECT_NEAR(changedAt, 1.5 + 50 * kFrame, 3 * kFrame);
}

TEST(AiCycleController, LeavingMudClearsTheSplashSetsEveryRidersDragAndCleansTheTyres) {
  AiRace race;
  race.MoveTo("Rider0", 10);
  // Longer than the 2.33 s the tint takes, so the tyres are fully marked before the rider leaves.
  race.engine.RunSeconds(3);
  ASSERT_NEAR(race.TyreAlpha(), 0.5f, 1e-4);
  // Clear of the mud, which ends at 12, and still short of the finish, which begins at 28, so the
  // exit is the only event.
  race.MoveTo("Rider0", 20);
  EXPECT_FALSE(race.Splash("Rider0"));
  // Rider1 never touched the mud, yet its drag must drop from 6 to 0.1 too: one rider's exit sets
  // it for all.
  for (const char* rider : {"Rider0", "Rider1"})
    EXPECT_FLOAT_EQ(GameObject::Find(rider)->GetComponent<Rigidbody>()->drag(), 0.1f) << rider;
  // With the move's two frames this comes to about 1.73 s, just under the 1.83 s of the delay, so
  // the tint must still be whole. The next 0.3 s goes past it.
  race.engine.RunSeconds(1.7);
  EXPECT_NEAR(race.TyreAlpha(), 0.5f, 1e-4) << "1 s and 50 frames before it cleans";
  race.engine.RunSeconds(0.3);
  EXPECT_NEAR(race.TyreAlpha(), 0, 1e-4);
}

TEST(AiCycleController, TwoEntriesWithoutAnExitLeaveTheTintAtOne) {
  AiRace race;  // the physics reports each entry once, so the second comes straight from here
  AiCycleController* rider = race.Rider("Rider0");
  Collider* mud = GameObject::Find("Mud")->GetComponent<Collider>();
  rider->OnTriggerEnter(*mud);
  // A third of a second, well inside the 1.5 s delay, so the second entry arrives while the first
  // is still waiting. Both then run, and each adds its half: 0.5 + 0.5 = 1.
  race.engine.RunFrames(20, kFrame);
  rider->OnTriggerEnter(*mud);
  race.engine.RunSeconds(3);
  EXPECT_NEAR(rider->colour.a, 1.0f, 1e-4);
  EXPECT_NEAR(race.TyreAlpha(), 1.0f, 1e-4);
  // And a third: the alpha goes past 1, unclamped.
  rider->OnTriggerEnter(*mud);
  // The third half takes the alpha from 1 to 1.5, so the sum is not held to the usual range of a
  // colour.
  race.engine.RunSeconds(3);
  EXPECT_NEAR(race.TyreAlpha(), 1.5f, 1e-4);
}

// Uses the real content folder rather than the fixture scene, so it checks the bicycles as the
// game loads them. The inner block makes sure the engine is gone before the preferences close.
TEST(AiCycleController, TheComputerRidersBicyclesCarryTheirStandingAndMudOnTheirOwnTyres) {
  PlayerPrefs::OpenInMemory();
  Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
  {
    Engine engine;
    AddGameSystems(engine, {.waitForParsing = true});
    std::shared_ptr<Material> shared = Assets::Load<Material>("TyreMud");
    ASSERT_TRUE(shared);
    // Noted before any bicycle is made, so the comparison at the end shows whether one of the four
    // wrote to the shared material.
    const float sharedAlpha = shared->color.a;
    for (int i = 0; i < 4; ++i) {
      const std::string name = "AI/Bicycle" + std::to_string(i);
      SCOPED_TRACE(name);
      GameObject* original = Resources::Load(name);
      ASSERT_NE(original, nullptr) << Resources::LastError();
      GameObject* bike = Instantiate(original, Vector3(4.0f * i, 0, 0), Quaternion(1, 0, 0, 0));
      auto* info = bike->GetComponent<VehicleInfo>();
      ASSERT_NE(info, nullptr);
      EXPECT_FALSE(info->enabled()) << "the race set-up switches it on";
      EXPECT_FALSE(info->isPlayerCar);
      ASSERT_TRUE(info->crown && info->positionText);
      // The crown must sit under this copy of the bicycle; a link still pointing into the loaded
      // original would fail here.
      EXPECT_TRUE(info->crown->transform()->IsChildOf(bike->transform()));
      auto* rider = bike->GetComponent<AiCycleController>();
      ASSERT_NE(rider, nullptr);
      ASSERT_TRUE(rider->mudParticle);
      EXPECT_FALSE(rider->mudParticle->activeSelf());
      ASSERT_TRUE(rider->MudMatTyreMaterial);
      // Compares the pointers, not the colours. No frame has run since Instantiate, so the rider
      // must already have its own material, with the alpha cleared, when that call returns.
      EXPECT_NE(rider->MudMatTyreMaterial, shared) << "its own copy, not the player's";
      EXPECT_FLOAT_EQ(rider->MudMatTyreMaterial->color.a, 0);
    }
    EXPECT_FLOAT_EQ(shared->color.a, sharedAlpha) << "the player's tyres keep their tint";
    engine.DestroyAll();
  }
  PlayerPrefs::Close();
}

}  // namespace
