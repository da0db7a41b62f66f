// The bicycle's trigger reactions, in a small gameplay scene: a gameplay controller with no mode
// (so it sets nothing up), the wallet, the sounds, three life indicators, a mud warning, a coin
// effect, flat ground and trigger volumes; the real bicycle templates ride into them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/Data_Container.h"
#include "core/GameMode.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/CycleController.h"
#include "gameplay/GameManager.h"
#include "tests/support/TempContent.h"

using namespace spokes;

namespace {

// The time step of one frame; the tests below count 60 frames as a second.
constexpr double kFrame = 1.0 / 60;
constexpr int kNoMode = 9;

// Trigger volumes across the track, tall enough for the frame's box; named after their tags.
std::string Volume(const std::string& name, const std::string& tag, float z) {
  // Centred at a height of 1.5 and 3 tall, a volume reaches from the ground to 3 m. It is 0.6
  // deep, so the one at z = 4 covers 3.7 to 4.3.
  return R"({"name":")" + name + R"(","tag":")" + tag + R"(","position":[0,1.5,)" +
         std::to_string(z) +
         R"(],"components":[{"type":"BoxCollider","fields":{"isTrigger":true,"size":[6,3,0.6]}}]})";
}

// The volumes lie along z in the order a ride meets them: coin at 4, checkpoint at 8, hazard at
// 13, low coin at 30, mud field from 35 to 45 and the finish at 60. Those from 70 on are entered
// only by direct calls, so moving them changes no ride. The ground is 1 thick and centred at -0.5,
// which puts its surface at 0, and it runs from z = -20 to 100. The low coin spans 0.05 to 0.35 in
// height.
const std::string kRideScene =
    R"({"objects":[
  {"name":"Progress","components":[{"type":"DatabaseManager"},{"type":"Data_Container"}]},
  {"name":"SoundManager","components":[{"type":"SoundManager","fields":{
      "bgAudioSource":{"ref":"music"},"soundsAudioSource":{"ref":"fx"},
      "hitSound":"hit","shoutSound":"shout","coinPickClip":"coin","checkPointPic":"checkpoint",
      "screamClip":"scream","typing":"typing","nooo":"nooo","youLose":"lose",
      "levelCompleteClip":"level_complete","buttonClickClip":"click"}}],
    "children":[
      {"name":"Music","id":"music","components":[{"type":"AudioSource","fields":{"playOnAwake":false}}]},
      {"name":"Effects","id":"fx","components":[{"type":"AudioSource","fields":{"playOnAwake":false}}]}]},
  {"name":"Session","components":[{"type":"GameManager","fields":{
      "lifes":[{"ref":"life0"},{"ref":"life1"},{"ref":"life2"}],
      "gameplayPanel":{"ref":"hud"},"psCoins":{"ref":"coinFx"}}}]},
  {"name":"HUD","id":"hud","children":[
      {"name":"MudWarning","active":false},
      {"name":"Life0","id":"life0"},{"name":"Life1","id":"life1"},{"name":"Life2","id":"life2"}]},
  {"name":"CoinFx","components":[{"type":"ParticleSystem","id":"coinFx",
      "fields":{"preset":"coinSparkle","playOnAwake":false}}]},
  {"name":"Ground","position":[0,-0.5,40],"components":[{"type":"BoxCollider","fields":{"size":[30,1,120]}}]},
  {"name":"Start","position":[0,0.05,0]},
  )" +
    Volume("CoinBox", "Coin", 4) + "," + Volume("CheckPointBox", "CheckPoint", 8) + "," +
    Volume("FailBox", "Fail", 13) + "," + Volume("EndPointBox", "EndPoint", 60) + "," +
    Volume("MudBox", "mud", 70) + "," + Volume("NitroBox", "Nitro", 72) + "," +
    Volume("CroudBox", "croud", 74) + "," + Volume("MisspeltMud", "Mud", 76) + "," +
    Volume("PlainBox", "Untagged", 78) + "," +
    // Past the hazards: a coin lying low, which only the wheels pass through, and a mud field.
    R"({"name":"LowCoin","tag":"Coin","position":[0,0.2,30],"components":[{"type":"BoxCollider",
        "fields":{"isTrigger":true,"size":[6,0.3,0.6]}}]},
      {"name":"MudField","tag":"mud","position":[0,1.2,40],"components":[{"type":"BoxCollider",
        "fields":{"isTrigger":true,"size":[6,2.4,10]}}]})" +
    "]}";

// One gameplay scene with one bicycle, before its first frame.
class Ride {
 public:
  // The order matters: preferences and content must be there before the scene loads, and the scene
  // before the bicycle is made from its template. The scene is written to a temporary content
  // folder, so the resources, materials and meshes it needs are copied in beside it.
  explicit Ride(int mode = static_cast<int>(GameMode::Stunts), int bicycle = 0) {
    PlayerPrefs::OpenInMemory();
    const auto source = std::filesystem::path(SPOKES_SOURCE_DIR) / "content";
    for (const char* dir : {"resources", "materials", "meshes"})
      std::filesystem::copy(source / dir, content.root() / dir,
                            std::filesystem::copy_options::recursive);
    content.Scene("Ride", kRideScene);
    AddGameSystems(engine, {.waitForParsing = true});
    PrefKeys::kMode.Set(kNoMode);  // the controller's own set-up stays out of the way
    EXPECT_TRUE(SceneManager::LoadScene("Ride")) << SceneManager::LastError();
    PrefKeys::kMode.Set(mode);  // what the bicycle's reactions read
    gm = GameManager::instance.get();
    start = GameObject::Find("Start")->transform();
    GameObject* original = Resources::Load("Bicycles/Bicycle" + std::to_string(bicycle));
    EXPECT_NE(original, nullptr) << Resources::LastError();
    bike = Instantiate(original, start->position(), start->rotation());
    // The manager gets the bicycle and the start point before the first frame, since the
    // controller is expected to have taken them over once that frame has run.
    gm->bicycleObj = bike;
    gm->tempPos = start;
    controller = bike->GetComponent<CycleController>();
    // The pointers are collected while all the volumes are active, so a test can still examine a
    // coin or checkpoint after its reaction has switched it off.
    for (const char* name :
         {"CoinBox", "CheckPointBox", "FailBox", "EndPointBox", "MudBox", "NitroBox", "CroudBox",
          "MisspeltMud", "PlainBox", "LowCoin", "MudField"})
      volumes[name] = GameObject::Find(name);
  }
  ~Ride() {
    // Objects go while the preferences are still open and the other members still exist.
    engine.DestroyAll();
    PlayerPrefs::Close();
  }

  // Calls the reaction directly with the volume's collider, without moving the bicycle or stepping
  // the physics. A test can so choose the exact number and order of enters and exits.
  void Enter(const std::string& volume) {
    controller->OnTriggerEnter(*Volume(volume)->GetComponent<Collider>());
  }
  void Exit(const std::string& volume) {
    controller->OnTriggerExit(*Volume(volume)->GetComponent<Collider>());
  }
  std::vector<std::string> Clips() const {
    std::vector<std::string> names;
    for (const auto& c : engine.GetSystem<AudioSystem>()->PlayedClips())
      if (c.oneShot) names.push_back(c.clip);
    return names;
  }
  // Every body of the bicycle moving forward at `speed`, as if it had been ridden up to it.
  void Roll(float speed) {
    // Replaces the whole velocity, so any sideways or vertical speed is lost as well.
    for (Rigidbody* rb : bike->GetComponentsInChildren<Rigidbody>()) rb->SetVelocity({0, 0, speed});
  }
  Vector3 velocity() const { return bike->GetComponent<Rigidbody>()->velocity(); }
  int coins() const { return Data_Container::Instance()->Coins(); }
  // A volume by name, whether or not a reaction has switched it off.
  GameObject* Volume(const std::string& name) const { return volumes.at(name); }
  // Has to find children that are switched off too: MudWarning starts inactive, and lives are read
  // after they are lost.
  GameObject* Hud(const char* child) const {
    return gm->gameplayPanel->transform()->Find(child)->gameObject();
  }
  float tyreAlpha() const { return controller->MudMatTyreMaterial->color.a; }

  // Declared before the engine and so destroyed after it: the content folder outlasts the objects
  // loaded from it.
  test::TempContent content;
  Engine engine;
  GameManager* gm = nullptr;
  Transform* start = nullptr;
  GameObject* bike = nullptr;
  CycleController* controller = nullptr;
  std::map<std::string, GameObject*> volumes;
};

using testing::ElementsAre;
using testing::IsEmpty;

TEST(CycleController, EachTagHasItsOwnReactionAndOtherTagsNone) {
  struct Case {
    std::string volume;
    int coins;                       // paid into the wallet
    std::vector<std::string> clips;  // one-shots played
    bool volumeStays;                // the volume's object stays active
    // Starts at 1 and rises with each loss, so 2 means one life gone.
    int count;                       // lives: the next one to lose
    bool mudShown, nitroPlaying, over;
  };
  // Each row states the whole outcome, including what must not happen: a coin, for example, pays
  // 50 and vanishes but costs no life and shows no mud. The finish is the only row that ends the
  // ride.
  const Case cases[] = {
      {"EndPointBox", 1000, {"level_complete"}, true, 1, false, false, true},
      {"FailBox", 0, {"shout"}, true, 2, false, false, false},
      {"CoinBox", 50, {"coin"}, false, 1, false, false, false},
      {"MudBox", 0, {}, true, 1, true, false, false},
      {"NitroBox", 0, {}, false, 1, false, true, false},
      {"CheckPointBox", 0, {"checkpoint"}, false, 1, false, false, false},
      {"CroudBox", 0, {"scream"}, true, 1, false, false, false},
      {"MisspeltMud", 0, {}, true, 1, false, false, false},  // "Mud" is not "mud"
      {"PlainBox", 0, {}, true, 1, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    // A new scene for every row, so coins, clips and lives start from nothing each time.
    Ride ride;  // Stunts
    ride.engine.Frame(kFrame);
    ride.Enter(c.volume);
    ride.engine.Frame(kFrame);
    EXPECT_EQ(ride.coins(), c.coins);
    EXPECT_EQ(ride.Clips(), c.clips);
    EXPECT_EQ(ride.Volume(c.volume)->activeSelf(), c.volumeStays);
    EXPECT_EQ(ride.controller->Count, c.count);
    EXPECT_EQ(ride.controller->mudParticle->activeSelf(), c.mudShown);
    EXPECT_EQ(ride.Hud("MudWarning")->activeSelf(), c.mudShown);
    EXPECT_EQ(ride.controller->nitroParticle->isPlaying(), c.nitroPlaying);
    EXPECT_EQ(ride.gm->isGameOver, c.over);
  }
}

TEST(CycleController, StartsWithTheStartPointCleanTyresAndTheCoinEffectAhead) {
  Ride ride;
  // Set through the first bicycle and cleared by the creation of the second, which shows that both
  // controllers work on one and the same material.
  ride.controller->MudMatTyreMaterial->color.a = 0.7f;  // left muddy by an earlier ride
  GameObject* second =
      Instantiate(Resources::Load("Bicycles/Bicycle1"), Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
  EXPECT_FLOAT_EQ(ride.tyreAlpha(), 0) << "a new bicycle's controller clears the shared tint";
  // The second bicycle is out of the way before the first frame, so the checks below concern the
  // ride's own controller alone.
  second->SetActive(false);
  Destroy(second);
  ride.engine.Frame(kFrame);
  EXPECT_EQ(ride.controller->reference.get(), ride.start);
  ASSERT_TRUE(ride.controller->coinsParticle);
  EXPECT_EQ(ride.controller->coinsParticle.get(), ride.gm->psCoins.get());
  // The effect becomes a child of the bicycle, 3.5 m in front of it, and so travels along with it.
  EXPECT_EQ(ride.controller->coinsParticle->transform()->parent(), ride.bike->transform());
  EXPECT_EQ(ride.controller->coinsParticle->transform()->localPosition(), Vector3(0, 0, 3.5f));
  EXPECT_EQ(ride.controller->Count, 1);
  EXPECT_EQ(CycleController::Instance(), ride.controller);
}

TEST(CycleController, OffRoadLevelsTypeASecondAfterTheStart) {
  for (GameMode mode :
       {GameMode::Free, GameMode::Stunts, GameMode::Offroad, GameMode::OffroadRacing}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Ride ride(static_cast<int>(mode));
    // 58 frames are 0.97 s and the next four bring it to 1.03 s, so the sound must fall within two
    // frames of the full second.
    ride.engine.RunFrames(58);
    EXPECT_THAT(ride.Clips(), IsEmpty());
    ride.engine.RunFrames(4);
    const bool offroad = mode == GameMode::Offroad || mode == GameMode::OffroadRacing;
    EXPECT_EQ(ride.Clips(),
              offroad ? std::vector<std::string>{"typing"} : std::vector<std::string>{});
  }
}

TEST(CycleController, ThreeHazardsCostThreeLivesAndFailTheRideWithTheRightSounds) {
  struct Case {
    GameMode mode;
    std::vector<std::string> clips;
  };
  // The lists are compared whole, order included. In stunts a hazard shouts and in the other two
  // modes it hits; in all three lists "lose" is followed by that same hazard clip once more.
  const Case cases[] = {
      {GameMode::Stunts, {"shout", "shout", "shout", "lose", "shout"}},
      {GameMode::Offroad, {"hit", "hit", "hit", "shout", "lose", "hit"}},
      {GameMode::Free, {"hit", "hit", "hit", "shout", "lose", "hit"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Ride ride(static_cast<int>(c.mode));
    ride.engine.Frame(kFrame);
    const char* lives[] = {"Life0", "Life1", "Life2"};
    for (int hazard = 0; hazard < 3; ++hazard) {
      // Moved off the start each time, or the check for the return would pass without any
      // placement.
      ride.bike->transform()->SetPosition({1, 0.5f, 12});
      // The exit that follows is needed: without it the next enter would belong to the same visit
      // and cost no life.
      ride.Enter("FailBox");
      ride.Exit("FailBox");  // put back at the start, out of the hazard
      // Lives go out from the first on: after hazard 0 only Life0 is off, after hazard 1 Life0 and
      // Life1.
      for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ride.Hud(lives[i])->activeSelf(), i > hazard) << "hazard " << hazard;
      EXPECT_EQ(ride.bike->transform()->position(), ride.start->position()) << "back at the start";
      EXPECT_EQ(ride.gm->isGameOver, hazard == 2);
    }
    // One more than the three lives, since it names the next life to lose.
    EXPECT_EQ(ride.controller->Count, 4);
    ride.engine.Frame(kFrame);
    EXPECT_EQ(ride.Clips(), c.clips);

    // The ride is over: a fourth hazard changes nothing.
    ride.bike->transform()->SetPosition({1, 0.5f, 12});
    ride.Enter("FailBox");
    EXPECT_EQ(ride.bike->transform()->position(), Vector3(1, 0.5f, 12)) << "left where it was";
    ride.engine.Frame(kFrame);
    EXPECT_EQ(ride.controller->Count, 4);
    EXPECT_EQ(ride.Clips(), c.clips);
  }
}

// Visits have to be counted by collider, not kept as a flag. Here the number inside goes 1, 2, 1,
// 2, 1, 0, and only the enter that follows 0 costs a second life. With a flag cleared on the first
// exit, the enter after it would already have cost one.
TEST(CycleController, AVolumeMetByTwoOfTheBicyclesCollidersActsOnceUntilBothHaveLeft) {
  Ride ride;
  ride.engine.Frame(kFrame);
  ride.Enter("FailBox");  // the reach round the wheels
  ride.Enter("FailBox");  // the frame, in the same step
  EXPECT_EQ(ride.controller->Count, 2);
  ride.Exit("FailBox");
  ride.Enter("FailBox");  // one of them still inside: the same visit
  ride.Exit("FailBox");
  ride.Exit("FailBox");
  EXPECT_EQ(ride.controller->Count, 2);
  ride.Enter("FailBox");  // a new visit
  EXPECT_EQ(ride.controller->Count, 3);
}

TEST(CycleController, AHazardAfterTheFinishIsIgnored) {
  Ride ride;
  ride.engine.Frame(kFrame);
  ride.Enter("EndPointBox");
  // Comes without an exit, as from a second collider of the bicycle; the reward must stay at 1000
  // and not become 2000.
  ride.Enter("EndPointBox");
  ride.Enter("FailBox");
  ride.engine.Frame(kFrame);
  EXPECT_EQ(ride.coins(), 1000) << "completed once";
  EXPECT_EQ(ride.controller->Count, 1);
  EXPECT_TRUE(ride.Hud("Life0")->activeSelf());
  EXPECT_THAT(ride.Clips(), ElementsAre("level_complete"));
}

TEST(CycleController, MudDragsOnlyOffRoadAndLeavingItSetsTheSameDragEverywhere) {
  struct Case {
    GameMode mode;
    float inMud;
  };
  // Marks the modes in which mud leaves the drag alone; the value to compare with is then read
  // from the body before it enters.
  constexpr float kUnchanged = -1;
  const Case cases[] = {{GameMode::Free, kUnchanged},
                        {GameMode::Stunts, kUnchanged},
                        {GameMode::Offroad, 6},
                        {GameMode::OffroadRacing, kUnchanged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Ride ride(static_cast<int>(c.mode));
    ride.engine.Frame(kFrame);
    auto* body = ride.bike->GetComponent<Rigidbody>();
    const float initial = body->drag();
    ride.Enter("MudBox");
    EXPECT_FLOAT_EQ(body->drag(), c.inMud == kUnchanged ? initial : c.inMud);
    ride.Exit("MudBox");
    // Leaving sets a fixed 0.1 and does not restore the earlier drag, even in modes where the mud
    // had not changed it.
    EXPECT_FLOAT_EQ(body->drag(), 0.1f);
    EXPECT_FALSE(ride.controller->mudParticle->activeSelf());
    EXPECT_FALSE(ride.Hud("MudWarning")->activeSelf());
  }
}

// The tint waits 60 frames and then counts 50 steps of 0.01, but the material gets the result only
// with the last one. It is still 0 after 109 frames and 0.5 after 110. Leaving the mud takes the
// same time and also ends in one jump.
TEST(CycleController, TyresDarkenInOneStepASecondAndFiftyFramesIntoTheMud) {
  Ride ride(static_cast<int>(GameMode::Offroad));
  ride.engine.Frame(kFrame);
  ride.Enter("MudBox");
  ride.engine.RunFrames(60 + 49);  // a second, then 49 of the 50 steps
  EXPECT_FLOAT_EQ(ride.tyreAlpha(), 0);
  ride.engine.Frame(kFrame);
  EXPECT_NEAR(ride.tyreAlpha(), 0.5f, 1e-5f);
  EXPECT_NEAR(ride.controller->colour.a, 0.5f, 1e-5f);

  ride.Exit("MudBox");
  ride.engine.RunFrames(60 + 49);
  EXPECT_NEAR(ride.tyreAlpha(), 0.5f, 1e-5f);
  ride.engine.Frame(kFrame);
  EXPECT_NEAR(ride.tyreAlpha(), 0, 1e-5f);
}

// Counted from the enter, the tint-in steps run from frame 61 to 110. The exit comes at frame 30,
// so the tint-out steps run from 91 to 140. Both change the same colour, so when the tint-in
// writes it at frame 110 it holds 50 steps up less 20 down, which is 0.3. By frame 150 the
// tint-out has finished and the tyres are clear.
TEST(CycleController, InAndOutOfMudAtOnceRunsBothTintsOnTheSameColour) {
  Ride ride(static_cast<int>(GameMode::Offroad));
  ride.engine.Frame(kFrame);
  ride.Enter("MudBox");
  ride.engine.RunFrames(30);
  ride.Exit("MudBox");
  ride.engine.RunFrames(60 + 20);
  // The tint-in has written the colour, with the tint-out's first twenty steps already taken off.
  EXPECT_NEAR(ride.tyreAlpha(), 0.5f - 0.2f, 0.011f);
  ride.engine.RunFrames(40);
  EXPECT_NEAR(ride.tyreAlpha(), 0, 1e-5f);
  EXPECT_NEAR(ride.controller->colour.a, 0, 1e-5f);
}

// ---- the real bicycle riding into the volumes ----

TEST(CycleController, ARiddenCoinPaysFiftyAndTheDisplayHearsOfItAtOnce) {
  Ride ride;
  int updates = 0;
  // The address of the counter is the key for unsubscribing. The counter is destroyed before the
  // ride, so the subscription is removed at the end of the test; a later notice would write to a
  // variable that is gone.
  Data_Container::Instance()->onCoinsUpdate.Subscribe(&updates, [&] { ++updates; });
  ride.engine.Frame(kFrame);
  ride.Roll(6);
  // At 6 m/s the bicycle covers 0.1 m a frame, so it meets the coin after roughly 40 frames; the
  // limit of 120 ends the loop if it never does.
  for (int i = 0; i < 120 && ride.Volume("CoinBox")->activeSelf(); ++i) ride.engine.Frame(kFrame);
  EXPECT_FALSE(ride.Volume("CoinBox")->activeSelf());
  EXPECT_EQ(ride.coins(), 50);
  // One payment of fifty gives one notice, not one for each coin.
  EXPECT_EQ(updates, 1);
  EXPECT_TRUE(ride.gm->psCoins->isPlaying());
  Data_Container::Instance()->onCoinsUpdate.Unsubscribe(&updates);
}

TEST(CycleController, EveryBicycleTakesACoinOnlyItsWheelsPassThroughAndMeetsMudOnce) {
  for (int bicycle = 0; bicycle < 4; ++bicycle) {
    SCOPED_TRACE("bicycle " + std::to_string(bicycle));
    Ride ride(static_cast<int>(GameMode::Offroad), bicycle);
    // Between the hazard at 13 and the low coin at 30, so the ride meets neither the hazard nor
    // the first coin.
    ride.bike->transform()->SetPosition({0, 0.05f, 24});  // past the hazards
    ride.engine.Frame(kFrame);
    float darkest = 0;
    bool muddy = false;
    // Six seconds are enough: from z = 24 the far edge of the mud at 45 is reached after 3.5 s,
    // and the tint-out needs another 1.83 s. Setting the speed anew on every frame keeps the drag
    // of the mud from stopping the bicycle.
    for (int i = 0; i < 6 * 60; ++i) {
      // Held still once well out of the mud field, a stretch short of the finish volume (from
      // z = 59.7), which would pay a reward of its own.
      ride.Roll(ride.bike->transform()->position().z < 50 ? 6.0f : 0.0f);
      ride.engine.Frame(kFrame);
      darkest = std::max(darkest, ride.tyreAlpha());
      muddy = muddy || ride.controller->mudParticle->activeSelf();
    }
    EXPECT_FALSE(ride.Volume("LowCoin")->activeSelf());
    EXPECT_EQ(ride.coins(), 50) << "paid once";
    // Frame and wheels both go through the mud: one tint in and one out, not two of each.
    EXPECT_TRUE(muddy);
    EXPECT_FALSE(ride.controller->mudParticle->activeSelf()) << "left the mud";
    // Crossing 10 m of mud at 0.1 m a frame takes at least 100 frames. The tint-in is done after
    // 110, while the tint-out takes its first step 60 frames after the exit, so the two do not
    // overlap and the full 0.5 is reached. A second tint-in would go beyond it.
    EXPECT_NEAR(darkest, 0.5f, 0.011f);
    EXPECT_NEAR(ride.tyreAlpha(), 0, 1e-5f);
  }
}

TEST(CycleController, AHazardAfterACheckpointPutsTheBicycleBackThereAtTheSameSpeed) {
  for (int bicycle = 0; bicycle < 4; ++bicycle) {
    SCOPED_TRACE("bicycle " + std::to_string(bicycle));
    Ride ride(static_cast<int>(GameMode::Stunts), bicycle);
    ride.engine.Frame(kFrame);
    ride.Roll(7);
    Vector3 before{};
    // Ends in the frame that costs the first life. The limit of 240 frames allows 28 m at 7 m/s,
    // far past the hazard at 13.
    for (int i = 0; i < 240 && ride.controller->Count == 1; ++i) {
      // Read ahead of each frame, so after the loop it holds the speed just before the hazard put
      // the bicycle back.
      before = ride.velocity();
      ride.engine.Frame(kFrame);
    }
    ASSERT_EQ(ride.controller->Count, 2) << "rode into the hazard";
    // The checkpoint is switched off once taken, yet its transform remains the place to return to,
    // so the object must not be destroyed.
    EXPECT_EQ(ride.controller->reference.get(), ride.Volume("CheckPointBox")->transform());
    EXPECT_FALSE(ride.Volume("CheckPointBox")->activeSelf());
    const Vector3 at = ride.bike->transform()->position();
    // The tolerance leaves room for the movement within a frame, about 0.12 m at 7 m/s.
    EXPECT_NEAR(at.z, 8, 0.3f) << "back at the checkpoint, not at the start";
    EXPECT_GT(ride.velocity().z, 0.8f * before.z) << "only the placement changed";
  }
}

TEST(CycleController, ABicycleThatKeepsRidingIntoTheHazardFailsOnTheThird) {
  Ride ride;
  ride.engine.Frame(kFrame);
  for (int hazard = 0; hazard < 3; ++hazard) {
    ride.Roll(7);
    // Waits for one loss at a time: Count is 1 before the first hazard and grows by one with each.
    // The bicycle returns to the checkpoint at 8, short of the hazard, so giving it speed again is
    // enough to reach the hazard once more.
    for (int i = 0; i < 240 && ride.controller->Count == hazard + 1; ++i) ride.engine.Frame(kFrame);
  }
  EXPECT_EQ(ride.controller->Count, 4);
  EXPECT_TRUE(ride.gm->isGameOver);
  for (const char* life : {"Life0", "Life1", "Life2"}) EXPECT_FALSE(ride.Hud(life)->activeSelf());
  // 70 frames are 1.17 s, a little over the second after which the bicycle is removed.
  ride.engine.RunFrames(70);
  EXPECT_FALSE(ride.bike->activeSelf()) << "the failed ride removes the bicycle a second later";
}

}  // namespace
