// The race standings in a small scene: a gameplay controller with no mode (so it sets nothing
// up), its wrong-way warning, a ring of four lap triggers along a straight, the standings, and
// fixture riders: plain kinematic bodies with a box collider, a place text and a crown, which
// the tests move through the lap triggers so that the physics reports them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Data_Container.h"
#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/LogCapture.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/TextMesh.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/TrackInfo.h"
#include "gameplay/racing/LapTriggerScript.h"
#include "gameplay/racing/PositionManager.h"
#include "gameplay/racing/VehicleInfo.h"
#include "tests/support/TempContent.h"

using namespace spokes;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kNoMode = 9;
constexpr int kTriggers = 4;
constexpr float kSpacing = 20;  // lap trigger k stands at z = k * kSpacing

std::string LapTrigger(int k) {
  const std::string next = std::to_string(k % kTriggers + 1);
  return R"({"name":"LapTrigger)" + std::to_string(k) + R"(","id":"lap)" + std::to_string(k) +
         R"(","tag":"LapTrigger","position":[0,1,)" + std::to_string(k * kSpacing) +
         R"(],"components":[{"type":"BoxCollider","fields":{"isTrigger":true,"size":[40,4,1]}},
            {"type":"LapTriggerScript","fields":{"nextTrigger":{"ref":"lap)" +
         next + R"("}}}]})";
}

// A rider standing at x on the start line, its standings switched off until the race starts. Like
// the game's bicycles it meets volumes with two colliders, its frame and its wheels' reach, so a
// lap trigger is entered twice in one crossing.
std::string Rider(const std::string& name, float x, bool player) {
  return R"({"name":")" + name + R"(","position":[)" + std::to_string(x) +
         R"(,1,0],"components":[
      {"type":"Rigidbody","fields":{"isKinematic":true,"useGravity":false}},
      {"type":"BoxCollider","fields":{"size":[0.5,1,1.6]}},
      {"type":"VehicleInfo","enabled":false,"fields":{"isPlayerCar":)" +
         (player ? "true" : "false") + R"(,
        "crown":{"ref":")" +
         name + R"(Crown"},"positionText":{"ref":")" + name + R"(Place"}}}],
    "children":[
      {"name":"Reach","components":[{"type":"BoxCollider","fields":{"isTrigger":true,"size":[0.6,1.2,1.8]}}]},
      {"name":"Crown","id":")" +
         name + R"(Crown","active":false,"position":[0,1.5,0]},
      {"name":"Place","id":")" +
         name + R"(PlaceObject","position":[0,2,0],
       "components":[{"type":"TextMesh","id":")" +
         name + R"(Place"}]}]})";
}

std::string RaceScene() {
  std::string ring;
  for (int k = 1; k <= kTriggers; ++k) ring += (k > 1 ? "," : "") + LapTrigger(k);
  return R"({"objects":[
  {"name":"Progress","components":[{"type":"DatabaseManager"},{"type":"Data_Container"}]},
  {"name":"Session","components":[{"type":"GameManager","fields":{
      "wrongWayText":{"ref":"wrongWay"},"positionManager":{"ref":"standings"}}}]},
  {"name":"WrongWay","id":"wrongWay","active":false},
  {"name":"Track","components":[{"type":"TrackInfo","fields":{
      "firstCheckPoint":{"ref":"lap1"},"lapCheckPoints":{"ref":"ring"}}}]},
  {"name":"LapCheckPoints","id":"ring","children":[)" +
         ring + R"(]},
  {"name":"Standings","components":[{"type":"PositionManager","id":"standings"}]},
  )" + Rider("Player", 0, true) +
         "," + Rider("Rider0", -3, false) + "," + Rider("Rider1", 3, false) + "]}";
}

// The race scene; riders are registered (the player first) and switched on by Start().
class Race {
 public:
  Race() {
    PlayerPrefs::OpenInMemory();
    PrefKeys::kMode.Set(kNoMode);
    content.Scene("Race", RaceScene());
    AddGameSystems(engine, {.waitForParsing = true});
    EXPECT_TRUE(SceneManager::LoadScene("Race")) << SceneManager::LastError();
    gm = GameManager::instance.get();
    gm->trackInfo = GameObject::Find("Track")->GetComponent<TrackInfo>();
    standings = gm->positionManager.get();
  }
  ~Race() {
    engine.DestroyAll();
    PlayerPrefs::Close();
  }
  // Registers the riders in this order and switches their standings on.
  void Start(const std::vector<std::string>& order = {"Player", "Rider0", "Rider1"}) {
    for (const std::string& name : order) {
      VehicleInfo* info = Info(name);
      standings->listOfBicycles.push_back(BicyclePos{.vehicleInfo = info});
      info->SetEnabled(true);
    }
    engine.Frame(kFrame);
  }
  VehicleInfo* Info(const std::string& name) const {
    return GameObject::Find(name)->GetComponent<VehicleInfo>();
  }
  std::string Place(const std::string& name) const { return Info(name)->positionText->text; }
  bool PlaceShown(const std::string& name) const {
    return Info(name)->positionText->gameObject()->activeSelf();
  }
  bool CrownShown(const std::string& name) const { return Info(name)->crown->activeSelf(); }
  bool WrongWay() const { return gm->wrongWayText->activeSelf(); }
  // Puts the rider at z on its own line and lets the physics see it there.
  void MoveTo(const std::string& name, float z) {
    Transform* t = GameObject::Find(name)->transform();
    t->SetPosition({t->position().x, 1, z});
    engine.RunFrames(3, kFrame);
  }
  // Through lap trigger k, forwards (from just before it to just after it) or backwards.
  void Through(const std::string& name, int k, bool forwards = true) {
    const float z = k * kSpacing;
    MoveTo(name, forwards ? z - 3 : z + 3);
    MoveTo(name, z);
    MoveTo(name, forwards ? z + 3 : z - 3);
  }

  test::TempContent content;
  Engine engine;
  GameManager* gm = nullptr;
  PositionManager* standings = nullptr;
};

TEST(PositionManager, ProgressWeighsLapsThenTriggersThenNearness) {
  struct Case {
    int lapNo, triggerCount;
    float distance, progress;
  };
  const Case cases[] = {
      {0, 0, 0, 0},    {0, 0, 12.5f, -12.5f}, {0, 1, 2000, 500},
      {0, 3, 0, 7500}, {1, 0, 40, 99960},     {2, 5, 10, 212490},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(PositionManager::Progress(c.lapNo, c.triggerCount, c.distance), c.progress)
        << c.lapNo << " laps, " << c.triggerCount << " triggers, " << c.distance << " away";
  // One trigger ahead, however far from the next, beats one behind at the trigger itself; a lap
  // ahead beats every trigger of a lap.
  EXPECT_GT(PositionManager::Progress(0, 1, 2000), PositionManager::Progress(0, 0, 0));
  EXPECT_GT(PositionManager::Progress(1, 0, 2400), PositionManager::Progress(0, 39, 0));
}

TEST(PositionManager, PlaceTextsCarryTheirSuffixes) {
  PositionManager standings;
  const char* expected[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th"};
  for (size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(standings.PlaceText(i), expected[i]);
}

TEST(PositionManager, AtTheStartPlacesFollowDistanceThenRegistrationOrder) {
  struct Case {
    const char* what;
    float playerZ, rider0Z, rider1Z;  // on one line, the first lap trigger ahead
    std::vector<std::string> order;   // first to last place
  };
  const Case cases[] = {
      {"all level: the player, then spawn order", 0, 0, 0, {"Player", "Rider0", "Rider1"}},
      {"nearest the first trigger leads", 0, 4, 2, {"Rider0", "Rider1", "Player"}},
      {"a tie behind the leader keeps spawn order", 0, 2, 2, {"Rider0", "Rider1", "Player"}},
      {"the player level with the leader stays ahead", 3, 3, 1, {"Player", "Rider0", "Rider1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Race race;
    for (auto [name, z] :
         {std::pair{"Player", c.playerZ}, {"Rider0", c.rider0Z}, {"Rider1", c.rider1Z}})
      GameObject::Find(name)->transform()->SetPosition({0, 1, z});
    race.Start();
    race.engine.RunFrames(2, kFrame);  // one frame orders, the next one writes the places
    const char* places[] = {"1st", "2nd", "3rd"};
    for (size_t i = 0; i < c.order.size(); ++i) {
      EXPECT_EQ(race.Place(c.order[i]), places[i]) << c.order[i];
      EXPECT_EQ(race.Info(c.order[i])->rank, static_cast<int>(i) + 1) << c.order[i];
      EXPECT_EQ(race.CrownShown(c.order[i]), i == 0) << c.order[i];
      EXPECT_EQ(race.standings->listOfBicycles[i].vehicleInfo.get(), race.Info(c.order[i]));
    }
  }
}

TEST(PositionManager, PlacesWrittenInAFrameComeFromThePreviousFramesOrder) {
  Race race;
  for (const char* name : {"Player", "Rider0", "Rider1"})
    GameObject::Find(name)->transform()->SetPosition({0, 1, 0});
  race.Start();
  race.engine.Frame(kFrame);
  ASSERT_EQ(race.Place("Rider1"), "3rd");
  VehicleInfo* rider1 = race.Info("Rider1");
  VehicleInfo* player = race.Info("Player");
  // Rider1 one trigger ahead but 2000 units from its next one; the player at its next trigger.
  rider1->triggerCount = 1;
  rider1->distanceToNextTrigger = 2000;
  player->distanceToNextTrigger = 0;
  race.standings->Update();
  EXPECT_EQ(race.Place("Rider1"), "3rd") << "written before the reordering";
  EXPECT_EQ(rider1->rank, 3);
  race.standings->Update();
  EXPECT_EQ(race.Place("Rider1"), "1st");
  EXPECT_EQ(race.Place("Player"), "2nd");
  EXPECT_EQ(race.Place("Rider0"), "3rd");
  EXPECT_EQ(rider1->rank, 1);
  EXPECT_FLOAT_EQ(race.standings->listOfBicycles[0].progress, 500);
}

TEST(PositionManager, ARiderPassingATriggerTakesTheLeadAndTheCrown) {
  Race race;
  race.Start();
  race.engine.Frame(kFrame);
  EXPECT_TRUE(race.CrownShown("Player"));
  race.Through("Rider1", 1);
  EXPECT_EQ(race.Info("Rider1")->triggerCount, 1);
  EXPECT_EQ(race.Place("Rider1"), "1st");
  EXPECT_EQ(race.Place("Player"), "2nd");
  EXPECT_TRUE(race.CrownShown("Rider1"));
  EXPECT_FALSE(race.CrownShown("Player"));
}

TEST(VehicleInfo, StartsAtTheFirstLapTriggerWithThePlaceTextHiddenForFiveSeconds) {
  Race race;
  race.Start();
  VehicleInfo* player = race.Info("Player");
  EXPECT_EQ(player->totalCheckPoints, kTriggers);
  EXPECT_EQ(player->nextLapTrigger->gameObject()->name, "LapTrigger1");
  EXPECT_EQ(player->nextLapTriggerForWrongWay->gameObject()->name, "LapTrigger1");
  EXPECT_EQ(player->m_Trnasform.get(), player->transform());
  EXPECT_FLOAT_EQ(player->distanceToNextTrigger,
                  glm::distance(Vector3(0, 1, 0), Vector3(0, 1, 20)));
  EXPECT_EQ(player->lapNo, 0);
  EXPECT_EQ(player->triggerCount, 0);
  race.engine.RunFrames(4 * 60 + 50, kFrame);
  for (const char* rider : {"Player", "Rider0", "Rider1"}) EXPECT_FALSE(race.PlaceShown(rider));
  race.engine.RunFrames(12, kFrame);
  for (const char* rider : {"Player", "Rider0", "Rider1"}) EXPECT_TRUE(race.PlaceShown(rider));
}

TEST(VehicleInfo, APauseInTheFirstFiveSecondsStillShowsThePlaceText) {
  Race race;
  race.Start();
  GameObject* bicycle = GameObject::Find("Player");
  race.engine.RunFrames(60, kFrame);
  bicycle->SetActive(false);  // what pausing does to the player's bicycle
  race.engine.RunFrames(60, kFrame);
  bicycle->SetActive(true);
  race.engine.RunFrames(4 * 60, kFrame);
  EXPECT_TRUE(race.PlaceShown("Player"));
}

TEST(VehicleInfo, ThePlayersFirstLapCompletesTheRideOnceAComputerRidersLapOnlyCounts) {
  Race race;
  race.Start();
  for (int k = 1; k <= kTriggers; ++k) {
    race.Through("Rider0", k);
    EXPECT_EQ(race.Info("Rider0")->triggerCount, k % kTriggers);
  }
  EXPECT_EQ(race.Info("Rider0")->lapNo, 1);
  EXPECT_EQ(race.Info("Rider0")->nextLapTrigger->gameObject()->name, "LapTrigger1");
  EXPECT_FALSE(race.gm->isGameOver) << "a computer rider's lap ends nothing";

  for (int k = 1; k < kTriggers; ++k) race.Through("Player", k);
  EXPECT_EQ(race.Info("Player")->triggerCount, kTriggers - 1);
  EXPECT_FALSE(race.gm->isGameOver);
  race.Through("Player", kTriggers);
  EXPECT_EQ(race.Info("Player")->lapNo, 1);
  EXPECT_EQ(race.Info("Player")->triggerCount, 0);
  EXPECT_TRUE(race.gm->isGameOver);
  EXPECT_EQ(race.gm->outcome, GameManager::Outcome::Complete);
  // A second lap counts but the ride keeps its one outcome.
  for (int k = 1; k <= kTriggers; ++k) race.Through("Player", k);
  EXPECT_EQ(race.Info("Player")->lapNo, 2);
  EXPECT_EQ(race.gm->outcome, GameManager::Outcome::Complete);
  EXPECT_EQ(Data_Container::Instance()->Coins(), 1000) << "paid once";
}

TEST(VehicleInfo, AComputerRiderIgnoresLapTriggersOutOfOrder) {
  Race race;
  race.Start();
  race.Through("Rider0", 2);  // skipping the first
  race.Through("Rider0", 3);
  EXPECT_EQ(race.Info("Rider0")->triggerCount, 0);
  EXPECT_EQ(race.Info("Rider0")->nextLapTrigger->gameObject()->name, "LapTrigger1");
  EXPECT_FALSE(race.WrongWay());
}

TEST(VehicleInfo, TheWrongWayWarningGoesOnEachOfItsThreeWays) {
  // Turning back through a trigger shows the warning; left alone, it goes 3 s later.
  Race byTime;
  byTime.Start();
  byTime.Through("Player", 1);
  byTime.Through("Player", 1, false);
  EXPECT_TRUE(byTime.WrongWay());
  EXPECT_EQ(byTime.Info("Player")->nextLapTrigger->gameObject()->name, "LapTrigger1")
      << "the trigger passed backwards has to be passed again";
  byTime.engine.RunFrames(2 * 60 + 45, kFrame);
  EXPECT_TRUE(byTime.WrongWay());
  byTime.engine.RunFrames(10, kFrame);
  EXPECT_FALSE(byTime.WrongWay()) << "hidden 3 s later";

  // Riding through the trigger forwards again hides the warning and counting goes on from there,
  // without counting that trigger twice.
  Race byNextInOrder;
  byNextInOrder.Start();
  byNextInOrder.Through("Player", 1);
  byNextInOrder.Through("Player", 1, false);
  ASSERT_TRUE(byNextInOrder.WrongWay());
  byNextInOrder.Through("Player", 1);
  EXPECT_FALSE(byNextInOrder.WrongWay());
  EXPECT_EQ(byNextInOrder.Info("Player")->triggerCount, 1);
  EXPECT_EQ(byNextInOrder.Info("Player")->nextLapTrigger->gameObject()->name, "LapTrigger2");

  // Skipping ahead out of order shows it; reaching the trigger after that one hides it.
  Race byTriggerAfter;
  byTriggerAfter.Start();
  byTriggerAfter.Through("Player", 1);
  byTriggerAfter.Through("Player", 3);
  ASSERT_TRUE(byTriggerAfter.WrongWay());
  EXPECT_EQ(byTriggerAfter.Info("Player")->nextLapTriggerForWrongWay->gameObject()->name,
            "LapTrigger4");
  byTriggerAfter.Through("Player", 4);
  EXPECT_FALSE(byTriggerAfter.WrongWay());
  EXPECT_EQ(byTriggerAfter.Info("Player")->triggerCount, 1) << "neither skip counted";
}

// Going back and forth over a trigger gains nothing: rocking over the start line does not finish
// the race, and a lap with a turn-back in it ends at the finish line, not a trigger early.
TEST(VehicleInfo, RockingOverATriggerDoesNotRideTheLap) {
  Race rocking;
  rocking.Start();
  for (int i = 0; i < 2 * kTriggers; ++i) {
    rocking.Through("Player", kTriggers, false);  // the start line is the ring's last trigger
    rocking.Through("Player", kTriggers);
  }
  EXPECT_EQ(rocking.Info("Player")->triggerCount, 0);
  EXPECT_EQ(rocking.Info("Player")->lapNo, 0);
  EXPECT_FALSE(rocking.gm->isGameOver);

  Race turnBack;
  turnBack.Start();
  turnBack.Through("Player", 1);
  turnBack.Through("Player", 2);
  turnBack.Through("Player", 2, false);
  turnBack.Through("Player", 2);
  turnBack.Through("Player", 3);
  EXPECT_FALSE(turnBack.gm->isGameOver) << "three of four triggers passed";
  turnBack.Through("Player", 4);
  EXPECT_TRUE(turnBack.gm->isGameOver);
  EXPECT_EQ(turnBack.Info("Player")->lapNo, 1);
}

TEST(VehicleInfo, ALapTriggerWithoutANextTriggerIsNamed) {
  Race race;
  GameObject::Find("LapTrigger2")->GetComponent<LapTriggerScript>()->nextTrigger = nullptr;
  race.Start();
  LogCapture errors(LogLevel::Error);
  race.Through("Player", 1);
  race.Through("Player", 2);
  ASSERT_FALSE(errors.entries().empty());
  EXPECT_NE(errors.entries()[0].text.find("'LapTrigger2' has no nextTrigger"), std::string::npos)
      << errors.entries()[0].text;
  EXPECT_EQ(race.Info("Player")->triggerCount, 2);
  EXPECT_FALSE(race.Info("Player")->nextLapTrigger);
  race.Through("Player", 3);  // nothing more counts, nothing breaks
  EXPECT_EQ(race.Info("Player")->triggerCount, 2);
}

}  // namespace
