// Every level in content/levels, built from its recipe and loaded by the name the game asks for,
// the way the gameplay scene loads it: start and finish, tags spelled as the triggers expect, a
// time limit the racing line keeps, the lap ring, the computer riders' lists and paths, ground
// under the whole course, the weather's sky; and the straight stunt levels ridden by holding
// forward.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/Data_Container.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Content.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/FinishGate.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/TrackInfo.h"
#include "gameplay/levels/LevelBuilder.h"
#include "gameplay/levels/LevelRecipes.h"
#include "gameplay/racing/LapTriggerScript.h"
#include "riding/BicycleController.h"
#include "riding/MobileButtonHandler.h"
#include "riding/WorldBound.h"

using namespace spokes;

namespace {

const std::set<std::string> kTriggerTags = {"EndPoint", "Fail",       "Coin",  "mud",
                                            "Nitro",    "CheckPoint", "croud", "LapTrigger"};

struct Recipe {
  std::string name;
  nlohmann::json json;
};

std::vector<Recipe> ContentRecipes() {
  std::vector<Recipe> recipes;
  for (const auto& entry : std::filesystem::directory_iterator(Content::Root() / "levels")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    recipes.push_back({entry.path().stem().string(), nlohmann::json::parse(in)});
  }
  std::sort(recipes.begin(), recipes.end(), [](auto& a, auto& b) { return a.name < b.name; });
  return recipes;
}

// An engine with physics, as a ride has, and an empty scene to put a level into.
struct LevelWorld {
  Engine engine;
  LevelWorld() {
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    engine.AddSystem(std::make_unique<SceneLoadSystem>())->waitForParsing = true;
    engine.SetActiveScene(engine.CreateScene("GamePlay"));
  }
  ~LevelWorld() { engine.DestroyAll(); }

  // Loads level `r` the way the gameplay session does; its LevelInfo, or null.
  LevelInfo* Load(const Recipe& r) {
    if (r.json["kind"] == "offroad") {
      if (!SceneManager::LoadScene(r.name, LoadSceneMode::Additive)) return nullptr;
    } else {
      GameObject* level = Resources::Load(kLevelTemplateFolder + r.name);
      if (!level || !Instantiate(level)) return nullptr;
    }
    engine.Frame(1.0 / 60);  // colliders join the physics world
    return FindObjectOfType<LevelInfo>();
  }
};

void Walk(Transform* t, const std::function<void(GameObject&)>& visit) {
  visit(*t->gameObject());
  for (Transform* c : t->children()) Walk(c, visit);
}

void WalkScenes(Engine& engine, const std::function<void(GameObject&)>& visit) {
  for (Scene* s : engine.loadedScenes())
    if (s->kind() == Scene::Kind::Ordinary)
      for (Transform* root : std::vector<Transform*>(s->roots())) Walk(root, visit);
}

// Is there something solid under `p` within `depth` metres?
bool GroundUnder(const Vector3& p, float depth) {
  RaycastHit hit;
  return Physics::Raycast(p + Vector3(0, 1, 0), Vector3(0, -1, 0), hit, depth + 1);
}

// The weather of off-road level N and the sky its recipe must bring with it.
std::string SkyOfWeather(int level) {
  if (level == 1 || level == 5 || level == 9 || level == 11 || level == 13) return "dusty";
  if (level == 2 || level == 4 || level == 7 || level == 12 || level == 14) return "overcast";
  return "snowy";
}

}  // namespace

TEST(LevelContent, EveryLevelLoadsWithStartFinishTagsAndGroundUnderItsCourse) {
  const std::vector<Recipe> recipes = ContentRecipes();
  ASSERT_FALSE(recipes.empty());
  for (const Recipe& r : recipes) {
    SCOPED_TRACE(r.name);
    const std::string kind = r.json["kind"];
    const BuiltLevel built = BuildLevel(r.json.dump(), r.name, r.name);
    ASSERT_TRUE(built.ok) << built.errors.front();

    LevelWorld world;
    LevelInfo* info = world.Load(r);
    ASSERT_NE(info, nullptr) << SceneManager::LastError() << Resources::LastError();
    EXPECT_GT(info->levelTime, 0);
    ASSERT_TRUE(info->startPos && info->endPos && info->endOfCam);
    EXPECT_FALSE(info->endOfCam->activeSelf());  // shown only once the level is completed
    EXPECT_GE(info->endOfCam->transform()->childCount(), 1u);
    EXPECT_TRUE(GroundUnder(info->startPos->position(), 0.5f))
        << "nothing to stand on at the start";
    EXPECT_TRUE(GroundUnder(info->endPos->position(), 0.5f)) << "nothing to stand on at the end";
    EXPECT_NE(WorldBound::Find(), nullptr)
        << "a bicycle that falls out of the world must come back";

    // Tags: every trigger is one the game reacts to, spelt as it expects.
    std::map<std::string, int> tagged;
    WalkScenes(world.engine, [&](GameObject& go) {
      for (Collider* c : go.GetComponents<Collider>()) {
        if (!c->isTrigger) continue;
        EXPECT_TRUE(kTriggerTags.count(go.tag))
            << go.name << " is a trigger tagged '" << go.tag << "'";
        ++tagged[go.tag];
        break;
      }
    });
    // Nothing is taken where the bicycle waits out the countdown.
    WalkScenes(world.engine, [&](GameObject& go) {
      if (go.tag != "Coin" && go.tag != "Nitro") return;
      const Vector3 d = go.transform()->position() - info->startPos->position();
      EXPECT_GT(std::hypot(d.x, d.z), 3.0f) << go.tag << " on the start, at " << d.z << " m";
    });
    if (kind != "free") {
      EXPECT_EQ(tagged["EndPoint"], 1);
    } else {
      EXPECT_EQ(tagged["Fail"], 0) << "the free ride has no pressure";
    }

    // Ground under the whole course: along the racing line, something solid below every node.
    ASSERT_FALSE(built.racingLine.nodes.empty());
    for (const RacingNode& n : built.racingLine.nodes)
      EXPECT_TRUE(GroundUnder(n.position, 40))
          << "no ground under " << n.position.x << ", " << n.position.z;

    // A time limit the racing line keeps, with room to spare.
    float seconds = 0;
    const auto& nodes = built.racingLine.nodes;
    for (size_t i = 1; i < nodes.size(); ++i)
      seconds +=
          glm::length(nodes[i].position - nodes[i - 1].position) / std::max(nodes[i].speed, 1.0f);
    EXPECT_LT(seconds * 1.5f, static_cast<float>(kind == "offroad" ? 300 : info->levelTime));

    if (kind != "offroad") continue;
    const int number = std::stoi(r.name.substr(5));
    EXPECT_EQ(r.json.value("sky", "clear"), SkyOfWeather(number)) << "the sky of its weather";
    auto* track = info->GetComponent<TrackInfo>();
    ASSERT_NE(track, nullptr);
    // The lap ring: off until a race switches it on; from the first trigger, each next one in
    // turn visits every trigger once and comes back round.
    ASSERT_TRUE(track->lapCheckPoints && track->firstCheckPoint);
    EXPECT_FALSE(track->lapCheckPoints->activeSelf());
    Transform* ring = track->lapCheckPoints->transform();
    ASSERT_GE(ring->childCount(), 3u);
    std::set<GameObject*> visited;
    GameObject* trigger = track->firstCheckPoint.get();
    for (size_t step = 0; step < ring->childCount(); ++step) {
      ASSERT_NE(trigger, nullptr);
      EXPECT_EQ(trigger->transform()->parent(), ring);
      EXPECT_EQ(trigger->tag, "LapTrigger");
      EXPECT_TRUE(visited.insert(trigger).second);
      EXPECT_TRUE(GroundUnder(trigger->transform()->position(), 1));
      auto* lap = trigger->GetComponent<LapTriggerScript>();
      ASSERT_NE(lap, nullptr) << trigger->name;
      trigger = lap->nextTrigger.get();
    }
    EXPECT_EQ(visited.size(), ring->childCount());
    EXPECT_EQ(trigger, track->firstCheckPoint.get()) << "the ring closes";
    // The finish stands on the start line: its gate holds it shut until every checkpoint has
    // been passed, and raises them one at a time in the order the racing line meets them.
    std::vector<GameObject*> finishes, checkpoints;
    WalkScenes(world.engine, [&](GameObject& go) {
      if (go.tag == "EndPoint") finishes.push_back(&go);
      if (go.tag == "CheckPoint") checkpoints.push_back(&go);
    });
    ASSERT_EQ(finishes.size(), 1u);
    auto* gate = finishes[0]->GetComponent<FinishGate>();
    ASSERT_NE(gate, nullptr) << "a finish on the start line that counts at once";
    ASSERT_FALSE(gate->Open());
    ASSERT_EQ(gate->checkPoints.size(), checkpoints.size());
    auto nearestNode = [&](const Vector3& p) {
      size_t best = 0;
      for (size_t i = 1; i < nodes.size(); ++i)
        if (glm::length(nodes[i].position - p) < glm::length(nodes[best].position - p)) best = i;
      return best;
    };
    size_t last = 0;
    for (const Ref<GameObject>& cp : gate->checkPoints) {
      ASSERT_TRUE(cp);
      EXPECT_EQ(cp->tag, "CheckPoint");
      const size_t at = nearestNode(cp->transform()->position());
      EXPECT_GT(at, last) << cp->name << " out of riding order";
      last = at;
    }

    // The drawn track: one box mesh for every strip, stretched by each strip's object across
    // the track's width and laid on the ground.
    std::set<const Mesh*> stripMeshes;
    int strips = 0;
    const float width = r.json["track"].value("width", 8.0f);
    WalkScenes(world.engine, [&](GameObject& go) {
      if (go.name != "Strip" || go.transform()->parent()->gameObject()->name != "Track") return;
      ++strips;
      auto* drawn = go.GetComponent<MeshRenderer>();
      ASSERT_NE(drawn, nullptr);
      stripMeshes.insert(drawn->resolvedMesh());
      const Matrix4x4 m = go.transform()->localToWorldMatrix();
      const Vector3 left(m * Vector4(-0.5f, 0.5f, 0, 1)), right(m * Vector4(0.5f, 0.5f, 0, 1));
      EXPECT_NEAR(glm::length(right - left), width, 0.01f) << "across the track";
      const Vector3 top(m * Vector4(0, 0.5f, 0, 1));
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(top + Vector3(0, 2, 0), Vector3(0, -1, 0), hit, 5));
      EXPECT_NEAR(top.y - hit.point.y, 0.06f, 0.1f)
          << "on the ground at " << top.x << ", " << top.z;
    });
    EXPECT_GT(strips, 20);
    EXPECT_EQ(stripMeshes.size(), 1u) << "every strip draws the same mesh";

    // Computer riders: as many start points and paths as riders, each path "1", "2", ...
    EXPECT_EQ(info->aiBicyclesPositions.size(), info->aiBicyclesNames.size());
    EXPECT_EQ(track->aIPaths.size(), info->aiBicyclesNames.size());
    for (const Ref<GameObject>& path : track->aIPaths) {
      ASSERT_TRUE(path);
      for (size_t k = 0; k < path->transform()->childCount(); ++k)
        EXPECT_EQ(path->transform()->GetChild(k)->gameObject()->name, std::to_string(k + 1));
    }
  }
}

TEST(LevelContent, TheGameFindsTheLevelsByTheNamesItAsksFor) {
  // The gameplay scene lists stunt levels as templates and adds off-road levels as scenes.
  for (int n = 0; n <= 2; ++n)
    EXPECT_TRUE(std::filesystem::exists(RecipePath("Stunt" + std::to_string(n))));
  EXPECT_TRUE(std::filesystem::exists(RecipePath("FreeRide")));
  EXPECT_TRUE(SceneManager::SceneExists("Level1"));
  EXPECT_TRUE(SceneManager::SceneExists("Level2"));
  EXPECT_TRUE(SceneManager::SceneExists("Level3"));
  EXPECT_FALSE(SceneManager::SceneExists("Level99"));
  EXPECT_FALSE(SceneManager::SceneExists("Stunt0"));  // a course is a template, not a scene
}

namespace {

// Counts the bicycle's visits to one trigger volume.
class TriggerCount : public Behaviour {
  SPOKES_COMPONENT(TriggerCount)
 public:
  int entered = 0;
  void OnTriggerEnter(Collider& other) override {
    if (other.GetComponentInParent<BicycleController>()) ++entered;
  }
};
SPOKES_REGISTER_COMPONENT(TriggerCount);

MobileButtonHandler* Button(const char* name, int direction) {
  auto* b = GameObject::Create(name)->AddComponent<MobileButtonHandler>();
  b->direction = direction;
  return b;
}

}  // namespace

// The straight courses, ridden by holding forward: the kicker and gap of level 1 are cleared at
// the speed forward reaches, and nothing pulls the bicycle off the beam.
TEST(LevelContent, TheStraightStuntLevelsAreCompletedByHoldingForwardOnEveryBicycle) {
  for (int level = 0; level <= 1; ++level)
    for (int bicycle = 0; bicycle < 4; ++bicycle) {
      SCOPED_TRACE("level " + std::to_string(level) + ", bicycle " + std::to_string(bicycle));
      const Recipe stunt{"Stunt" + std::to_string(level), nlohmann::json{{"kind", "stunt"}}};
      LevelWorld world;
      LevelInfo* info = world.Load(stunt);
      ASSERT_NE(info, nullptr);
      // The bicycle's trigger handling pays each coin into the wallet.
      PlayerPrefs::OpenInMemory();
      GameObject::Create("Wallet")->AddComponent<Data_Container>();
      std::map<std::string, int> touched, present;
      std::vector<TriggerCount*> counts;
      WalkScenes(world.engine, [&](GameObject& go) {
        if (!kTriggerTags.count(go.tag)) return;
        counts.push_back(go.AddComponent<TriggerCount>());
        ++present[go.tag];
      });
      // Where the gameplay scene puts stunt bicycles: the level's start.
      GameObject* bike = Instantiate(Resources::Load("Bicycles/Bicycle" + std::to_string(bicycle)),
                                     info->startPos->position(), info->startPos->rotation());
      ASSERT_NE(bike, nullptr);
      auto* controller = bike->GetComponent<BicycleController>();
      controller->mobileControls = {Button("Forward", 1), Button("Backward", -1),
                                    Button("Right", 1), Button("Left", -1)};
      PointerEventData touch;
      controller->mobileControls.forward->OnPointerDown(touch);
      bool finished = false;
      double time = 0;
      for (int frame = 0; frame < info->levelTime * 60 && !finished; ++frame) {
        world.engine.Frame(1.0 / 60);
        for (TriggerCount* c : counts)
          finished = finished || (c->gameObject()->tag == "EndPoint" && c->entered > 0);
        time = world.engine.time().time;
      }
      for (TriggerCount* c : counts) touched[c->gameObject()->tag] += c->entered > 0;
      EXPECT_TRUE(finished) << "ended at " << bike->transform()->position().z << " after " << time
                            << " s";
      EXPECT_EQ(touched["Fail"], 0) << "fell off the course";
      EXPECT_EQ(touched["CheckPoint"], present["CheckPoint"]);
      EXPECT_GE(touched["Coin"], 2) << "coins lie on the way";
      EXPECT_LT(time, info->levelTime * 0.7);
      // 50 a coin the bicycle rode through, frame or wheels, each coin once.
      const int paid = Data_Container::Instance()->Coins();
      EXPECT_EQ(paid % 50, 0);
      EXPECT_GE(paid, 100);
      PlayerPrefs::Close();
    }
}
