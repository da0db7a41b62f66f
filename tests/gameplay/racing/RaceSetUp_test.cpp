// The set-up of a race in the real "GamePlay" scene, headless: off-road level 1 from a copy of
// the game's content whose recipe fields three computer riders. The riders are a fixture
// template (a plain body with the race components a computer rider's bicycle carries), so the
// set-up is seen without the computer riders' driving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameMode.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/TextMesh.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/LevelRun.h"
#include "gameplay/racing/PositionManager.h"
#include "gameplay/racing/VehicleInfo.h"
#include "tests/support/RunUntil.h"
#include "tests/support/TempContent.h"

using namespace spokes;

namespace {

// Sizes the recipe's rider list and the expected counts. The places test spells out "1st" to
// "4th", three riders plus the player, so a change here has to be made there as well.
constexpr int kRiders = 3;

// VehicleInfo starts disabled and the crown inactive, so a test that finds them on knows the race
// switched them on. The refs "crown" and "place" point at ids further down: the first is a child
// object, the second a TextMesh component.
const char* const kFixtureRider = R"({"objects":[{"name":"FixtureRider","components":[
    {"type":"Rigidbody","fields":{"mass":20}},
    {"type":"BoxCollider","fields":{"center":[0,0.6,0],"size":[0.4,1.2,1.6]}},
    {"type":"VehicleInfo","enabled":false,
     "fields":{"crown":{"ref":"crown"},"positionText":{"ref":"place"}}},
    {"type":"AiCycleController","fields":{"MudMatTyreMaterial":"FixtureTyre"}},
    {"type":"AIDriver"}],
  "children":[
    {"name":"Crown","id":"crown","active":false,"position":[0,2,0]},
    {"name":"Place","position":[0,2.5,0],"components":[{"type":"TextMesh","id":"place"}]}]}]})";

class RaceSetUp : public ::testing::Test {
 protected:
  // The copy has to come first: the recipe is edited in place, and a later copy with
  // overwrite_existing would put the original riders back.
  RaceSetUp() {
    std::filesystem::copy(std::filesystem::path(SPOKES_SOURCE_DIR) / "content", content.root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    const auto recipe = content.root() / "levels" / "Level1.json";
    // The temporary stream closes at the end of this statement, so the same path can be reopened
    // for writing two lines down.
    nlohmann::json level = nlohmann::json::parse(std::ifstream(recipe));
    level["track"]["riders"] = std::vector<std::string>(kRiders, "Fixtures/Rider");
    std::ofstream(recipe) << level.dump(1);
    content.Template("Fixtures/Rider", kFixtureRider);
    content.Write("materials/FixtureTyre.json", R"({"color": [0.2, 0.15, 0.1, 1]})");
    PlayerPrefs::OpenInMemory();
  }
  // The run goes first, while the preferences are still open. Left to the member destructors, it
  // would be torn down after PlayerPrefs::Close().
  ~RaceSetUp() override {
    run.reset();
    Input::state().Reset();
    PlayerPrefs::Close();
  }
  // Returns void because ASSERT_TRUE needs it; a failed assertion ends this helper, not the
  // calling test.
  void Open() {
    std::string error;
    auto script = SessionScript::Parse("0:none", error);
    ASSERT_TRUE(script) << error;
    run = std::make_unique<LevelRun>();
    ASSERT_TRUE(run->Open(static_cast<int>(GameMode::OffroadRacing), 1, 0, *script, error))
        << error;
  }
  // Frames until `done` holds or `seconds` of real time pass; whether it held.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    return test::RunUntil(*run, done, seconds);
  }
  // Dereferences the instance, so it may be used only after a wait has seen GameManager::instance
  // set. The waits test the instance first and rely on && to stop there.
  static GameManager& Manager() { return *GameManager::instance; }
  // Polled from the first frames on, when the manager or its panel may not exist yet, hence the
  // checks before activeSelf().
  static bool Riding() {
    GameManager* gm = GameManager::instance.get();
    return gm && gm->gameplayPanel && gm->gameplayPanel->activeSelf();
  }
  // One flag per computer rider, in the order of aiBicycles; a rider counts as held while its body
  // is kinematic, since forces and gravity do not move such a body.
  static std::vector<bool> Held() {
    std::vector<bool> held;
    for (const Ref<GameObject>& rider : Manager().aiBicycles)
      held.push_back(rider->GetComponent<Rigidbody>()->isKinematic());
    return held;
  }

  // Declared before the run so that the files outlive it: members are destroyed in reverse order.
  test::TempContent content;
  std::unique_ptr<LevelRun> run;
};

TEST_F(RaceSetUp, RegistersThePlayerFirstThenTheComputerRidersInSpawnOrder) {
  Open();
  ASSERT_TRUE(RunUntil([] { return GameManager::instance && !Manager().aiBicycles.empty(); }, 30));
  GameManager& gm = Manager();
  ASSERT_TRUE(gm.positionManager);
  EXPECT_TRUE(gm.positionManager->gameObject()->activeInHierarchy());
  const std::vector<BicyclePos>& list = gm.positionManager->listOfBicycles;
  // The player takes entry 0, which is why computer rider i is looked up at i + 1 below.
  ASSERT_EQ(list.size(), 1u + kRiders);
  EXPECT_EQ(list[0].vehicleInfo->gameObject(), gm.bicycleObj.get());
  EXPECT_TRUE(list[0].vehicleInfo->isPlayerCar);
  ASSERT_EQ(gm.aiBicycles.size(), static_cast<size_t>(kRiders));
  for (int i = 0; i < kRiders; ++i) {
    VehicleInfo* rider = list[i + 1].vehicleInfo.get();
    EXPECT_EQ(rider->gameObject(), gm.aiBicycles[i].get()) << i;
    // Numbers count the computer riders alone: the first is 0 although it stands second in the
    // list.
    EXPECT_EQ(rider->vehicleNo, i);
    EXPECT_FALSE(rider->isPlayerCar);
    // Each at its own grid slot.
    EXPECT_LT(glm::distance(rider->transform()->position(),
                            gm.levelInfo->aiBicyclesPositions[i]->position()),
              0.01f);
  }
  EXPECT_EQ(gm.aiBike.get(), gm.aiBicycles.back().get());
  for (const BicyclePos& entry : list) EXPECT_TRUE(entry.vehicleInfo->enabled());
}

TEST_F(RaceSetUp, ComputerRidersStandStillUntilTheCountdownsEightSecondMark) {
  Open();
  ASSERT_TRUE(RunUntil([] { return GameManager::instance && !Manager().aiBicycles.empty(); }, 30));
  std::vector<Vector3> grid;
  for (const Ref<GameObject>& rider : Manager().aiBicycles)
    grid.push_back(rider->transform()->position());
  EXPECT_EQ(Held(), std::vector<bool>(kRiders, true));
  // The objective, then seven seconds of countdown release the player...
  ASSERT_TRUE(RunUntil([] { return Riding(); }, 40));
  EXPECT_EQ(Held(), std::vector<bool>(kRiders, true)) << "the player goes first";
  for (int i = 0; i < kRiders; ++i)
    EXPECT_EQ(Manager().aiBicycles[i]->transform()->position(), grid[i]) << i;
  // ...and the eighth lets the computer riders go with the timer.
  run->RunSeconds(0.9);
  EXPECT_EQ(Held(), std::vector<bool>(kRiders, true));
  // Brackets the release: 0.9 s after the player's start they are still held, and 0.9 + 0.2 = 1.1
  // s is past the one-second gap.
  run->RunSeconds(0.2);
  EXPECT_EQ(Held(), std::vector<bool>(kRiders, false));
}

TEST_F(RaceSetUp, PlacesShowOverEveryRiderFiveSecondsAfterTheSetUp) {
  Open();
  ASSERT_TRUE(RunUntil([] { return GameManager::instance && !Manager().aiBicycles.empty(); }, 30));
  const double setUp = run->gameTime();
  std::vector<VehicleInfo*> riders;
  // Pointers are kept aside because the standings reorder listOfBicycles as the race runs.
  for (const BicyclePos& entry : Manager().positionManager->listOfBicycles)
    riders.push_back(entry.vehicleInfo.get());
  run->RunSeconds(4.9);
  for (VehicleInfo* rider : riders) EXPECT_FALSE(rider->positionText->gameObject()->activeSelf());
  // Proves the hidden check above was made inside the five seconds, even if the frames overshot
  // 4.9 s.
  ASSERT_LT(run->gameTime() - setUp, 5.0);
  run->RunSeconds(0.2);
  std::vector<std::string> places;
  int crowns = 0;
  for (VehicleInfo* rider : riders) {
    EXPECT_TRUE(rider->positionText->gameObject()->activeSelf());
    places.push_back(rider->positionText->text);
    crowns += rider->crown->activeSelf() ? 1 : 0;
  }
  // Only the set of places matters here; two riders sharing a place would leave one of the four
  // texts out.
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<std::string>{"1st", "2nd", "3rd", "4th"}));
  EXPECT_EQ(crowns, 1);
  // On the grid, nearest the first lap trigger leads.
  VehicleInfo* nearest = *std::min_element(riders.begin(), riders.end(), [](auto* a, auto* b) {
    // Distance alone decides, as no rider has passed a trigger or finished a lap yet.
    return a->distanceToNextTrigger < b->distanceToNextTrigger;
  });
  EXPECT_EQ(nearest->rank, 1);
  EXPECT_TRUE(nearest->crown->activeSelf());
}

}  // namespace
