/*
 * Writes scene, template and include files to a temporary content folder, loads them, and inspects
 * the objects that result. One component, Fixture, carries many kinds of field, so a single scene
 * can exercise values, references, nested structs, lists and templates together. That scene,
 * "Garage", and the template it names are written before each test, and tests that need other
 * files add their own. Bad files are judged by LastError and by the log. Background loads move on
 * only as the tests run frames, so those tests step the engine by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/LogCapture.h"
#include "engine/math/Euler.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HookLog.h"
#include "tests/support/TempContent.h"

using namespace spokes;
using ::testing::HasSubstr;

namespace {

// A plain struct and no component: having its own Fields is what lets the visitor go inside it,
// and errors then join the names with a dot, as in geometry.handles.
struct Geometry {
  Ref<GameObject> handles;
  Ref<Transform> crank;
  void Fields(FieldVisitor& v) {
    v.Field("handles", handles);
    v.Field("crank", crank);
  }
};

// Scenes store the number, so the order matters: 2 in the file is Playback.
enum class Mode { DoNothing, Record, Playback };

// Is loaded from files, copied by Instantiate and pointed at by its own kind through `partner`.
class Fixture : public Behaviour {
  SPOKES_COMPONENT(Fixture)
 public:
  float speed = 1;
  int count = 0;
  bool flag = false;
  std::string label;
  Vector3 offset{0, 0, 0};
  Color tint;
  Mode mode = Mode::DoNothing;
  Ref<GameObject> target;
  Ref<Fixture> partner;
  Ref<GameObject> prefab;
  Geometry geometry;
  std::vector<Vector3> points;
  std::vector<bool> flags;
  AnimationCurve curve;
  Argument arg;
  // Starts at -1 to tell "never woken" from "woken with a count of 0". It is left out of Fields,
  // so a file cannot set it.
  int awakeSawCount = -1;
  void Awake() override { awakeSawCount = count; }
  // A key in a file that is not named here is refused as an unknown field, so a new member needs a
  // line here before a scene can use it.
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Field("speed", speed);
    v.Field("count", count);
    v.Field("flag", flag);
    v.Field("label", label);
    v.Field("offset", offset);
    v.Field("tint", tint);
    v.Field("mode", mode);
    v.Field("target", target);
    v.Field("partner", partner);
    v.Field("prefab", prefab);
    v.Field("geometry", geometry);
    v.Field("points", points);
    v.Field("flags", flags);
    v.Field("curve", curve);
    v.Field("arg", arg);
  }
};
SPOKES_REGISTER_COMPONENT(Fixture);

// The first Fixture refers to ids that appear further down, among the children, so a reference
// cannot be settled at the moment its field is read. "other" is the id of an object, although
// `partner` wants a component.
const char* kScene = R"({ "objects": [
  { "name": "Bike", "id": "bike", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
    "components": [
      { "type": "Fixture", "id": "main", "fields": {
          "speed": 12.5, "count": 3, "flag": true, "label": "hi", "offset": [0, 1, 0],
          "tint": "#ff8000", "mode": 2, "target": {"ref": "bar"}, "partner": {"ref": "other"},
          "geometry": { "handles": {"ref": "bar"}, "crank": {"ref": "crankObj"} },
          "points": [[1,2,3],[4,5,6]], "flags": [true, false, true],
          "curve": { "keys": [ {"time": 0, "value": 1}, {"time": 1, "value": 2} ] },
          "arg": 7,
          "prefab": {"template": "Things/Coin"} } } ],
    "children": [
      { "name": "Handlebar", "id": "bar", "position": [0, 1, 0.5] },
      { "name": "Crank", "id": "crankObj", "active": false },
      { "name": "Other", "id": "other", "components": [ { "type": "Fixture", "fields": { "label": "other" } } ] } ] } ] })";

// The id "self" belongs to the child, so the coin's `target` is Sparkle and not the coin.
const char* kCoin = R"({ "objects": [ { "name": "Coin", "tag": "Coin",
  "components": [ { "type": "Fixture", "fields": { "label": "coin", "target": {"ref": "self"} } } ],
  "children": [ { "name": "Sparkle", "id": "self" } ] } ] })";

class SceneFilesTest : public ::testing::Test {
 protected:
  SceneFilesTest() {
    content.Template("Things/Coin", kCoin);
    content.Scene("Garage", kScene);
  }
  // Declared before the engine, so it is destroyed after it and the files are there for as long as
  // the engine is.
  test::TempContent content;
  Engine engine;
};

TEST_F(SceneFilesTest, LoadsObjectsFieldsAndReferences) {
  ASSERT_TRUE(SceneManager::LoadScene("Garage"));
  GameObject* bike = GameObject::Find("Bike");
  ASSERT_NE(bike, nullptr);
  EXPECT_EQ(bike->tag, "Player");
  EXPECT_NEAR(bike->transform()->position().y, 2, 1e-6);
  EXPECT_NEAR(bike->transform()->eulerAngles().y, 90, 1e-3);
  auto* f = bike->GetComponent<Fixture>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->awakeSawCount, 3);  // fields are filled before Awake
  EXPECT_FLOAT_EQ(f->speed, 12.5f);
  EXPECT_TRUE(f->flag);
  EXPECT_EQ(f->label, "hi");
  EXPECT_EQ(f->mode, Mode::Playback);
  // The green byte of #ff8000 is 0x80, which is 128.
  EXPECT_NEAR(f->tint.g, 128 / 255.0f, 1e-6);
  EXPECT_EQ(f->target.get(), bike->transform()->Find("Handlebar")->gameObject());
  EXPECT_EQ(f->geometry.handles.get(), f->target.get());
  ASSERT_TRUE(f->geometry.crank);
  EXPECT_EQ(f->geometry.crank->gameObject()->name, "Crank");  // inactive objects resolve too
  ASSERT_TRUE(f->partner);
  EXPECT_EQ(f->partner->label, "other");  // an object id given to a component field
  ASSERT_EQ(f->points.size(), 2u);
  EXPECT_EQ(f->points[1], Vector3(4, 5, 6));
  EXPECT_EQ(f->flags, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(f->curve.keys.size(), 2u);
  // A whole number in JSON is held as an int; asking a variant for a type it does not hold throws.
  EXPECT_EQ(std::get<int>(f->arg), 7);
  ASSERT_TRUE(f->prefab);
  EXPECT_EQ(f->prefab.get(), Resources::Load("Things/Coin"));  // loaded once, shared
  EXPECT_FALSE(f->prefab->activeInHierarchy());                // templates are never awake
}

TEST_F(SceneFilesTest, BadFilesNameTheFileTheObjectAndTheField) {
  struct Case {
    const char* what;
    const char* json;
    const char* expected;
  };
  // The expected texts also fix how a place is written: a slash between parent and child objects,
  // a dot into a struct, and brackets for a list element counted from 0, so the short second point
  // is points[1].
  const Case cases[] = {
      {"unknown field",
       R"({"objects":[{"name":"A","components":[{"type":"Fixture","fields":{"sped":1}}]}]})",
       "object 'A', component Fixture: unknown field 'sped'"},
      {"wrong type",
       R"({"objects":[{"name":"A","components":[{"type":"Fixture","fields":{"speed":"fast"}}]}]})",
       "object 'A', component Fixture: field 'speed': expected a number"},
      {"nested field",
       R"({"objects":[{"name":"A","components":[{"type":"Fixture","fields":{"geometry":{"handles":{"ref":"nope"}}}}]}]})",
       "field 'geometry.handles': no object or component with id 'nope'"},
      {"list element",
       R"({"objects":[{"name":"A","components":[{"type":"Fixture","fields":{"points":[[1,2,3],[1,2]]}}]}]})",
       "field 'points[1]': expected an array of 3 numbers"},
      {"unknown component",
       R"({"objects":[{"name":"P","children":[{"name":"B","components":[{"type":"Rocket"}]}]}]})",
       "object 'P/B', component Rocket: unknown component type 'Rocket'"},
      {"ref of the wrong kind",
       R"({"objects":[{"name":"A","id":"a","components":[{"type":"Fixture","fields":{"partner":{"ref":"b"}}}]},{"name":"B","id":"b"}]})",
       "field 'partner': the referenced object has no Fixture"},
      {"not json", R"({"objects": [ )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    content.Scene("Broken", c.json);
    // A new capture each time round, so a message from an earlier case cannot satisfy this one.
    LogCapture errors;
    EXPECT_FALSE(SceneManager::LoadScene("Broken")) << c.what;
    EXPECT_TRUE(errors.Contains(c.expected)) << c.what << ": the error is logged too";
    EXPECT_THAT(SceneManager::LastError(), HasSubstr("Broken.json")) << c.what;
    EXPECT_THAT(SceneManager::LastError(), HasSubstr(c.expected)) << c.what;
    EXPECT_EQ(GameObject::Find("A"), nullptr) << c.what << ": nothing of a bad scene is left";
  }
}

TEST_F(SceneFilesTest, MissingSceneIsAnErrorNamingIt) {
  LogCapture errors;
  EXPECT_FALSE(SceneManager::LoadScene("NoSuchScene"));
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("NoSuchScene"));
  // Refused for the form of the name, with a message of its own, so it does not add to the count
  // below.
  EXPECT_FALSE(SceneManager::LoadScene("../etc/passwd"));
  // With no such scene there is no operation to wait for. A file that exists but is bad gives an
  // operation that ends as failed.
  EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
  // One from the direct load and one from the background load.
  EXPECT_EQ(errors.Count("no scene named 'NoSuchScene'"), 2u);
  EXPECT_TRUE(errors.Contains("scene name '../etc/passwd' is not valid"));
}

TEST_F(SceneFilesTest, InstantiateRemapsReferencesInsideTheCopyAndKeepsOthers) {
  ASSERT_TRUE(SceneManager::LoadScene("Garage"));
  GameObject* bike = GameObject::Find("Bike");
  auto* original = bike->GetComponent<Fixture>();
  GameObject* outside = GameObject::Create("Outside");
  original->target = outside;  // a reference leaving the copied tree

  GameObject* copy = Instantiate(bike, {10, 0, 0}, Euler(0, 0, 0));
  ASSERT_NE(copy, nullptr);
  auto* f = copy->GetComponent<Fixture>();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->hasAwoken());  // woken before Instantiate returned
  EXPECT_TRUE(f->isActiveAndEnabled());
  EXPECT_EQ(f->target.get(), outside);                                       // kept
  EXPECT_EQ(f->geometry.handles->transform()->parent(), copy->transform());  // remapped
  EXPECT_NE(f->partner.get(), original->partner.get());
  EXPECT_EQ(f->partner->gameObject()->transform()->parent(), copy->transform());
  EXPECT_EQ(f->prefab.get(), original->prefab.get());  // templates are shared
  // The position given replaces the original's: x is 10, not the bike's 1 or the sum of 11.
  EXPECT_NEAR(copy->transform()->position().x, 10, 1e-6);
  // The copy keeps each object's own active flag, so waking the root does not switch this child
  // on.
  EXPECT_FALSE(copy->transform()->Find("Crank")->gameObject()->activeSelf());

  // The template itself is never active, yet its copy must be, and the copy's `target` must be its
  // own Sparkle and not the template's.
  GameObject* coin = Instantiate(Resources::Load("Things/Coin"), {0, 1, 0}, Euler(0, 0, 0));
  ASSERT_NE(coin, nullptr);
  EXPECT_TRUE(coin->activeInHierarchy());
  EXPECT_EQ(coin->GetComponent<Fixture>()->target->transform()->parent(), coin->transform());
}

TEST_F(SceneFilesTest, SingleLoadReplacesScenesAndKeepsPersistentObjects) {
  test::HookLogEntries().clear();
  content.Scene(
      "A",
      R"({"objects":[{"name":"InA","components":[{"type":"HookLogger","fields":{"label":"a"}}]},
                                     {"name":"Keep","components":[{"type":"HookLogger","fields":{"label":"keep"}}]}]})");
  content.Scene(
      "B",
      R"({"objects":[{"name":"InB","components":[{"type":"HookLogger","fields":{"label":"b"}}]}]})");
  ASSERT_TRUE(SceneManager::LoadScene("A"));
  DontDestroyOnLoad(GameObject::Find("Keep"));
  // Cleared again because the check below compares the whole log, in order.
  test::HookLogEntries().clear();
  ASSERT_TRUE(SceneManager::LoadScene("B"));
  // The old scene is gone before the new one wakes. There is no line from "keep", so the
  // persistent object was not even disabled while its scene was replaced.
  EXPECT_THAT(test::HookLogEntries(),
              ::testing::ElementsAre("a.OnDisable", "a.OnDestroy", "b.Awake", "b.OnEnable"));
  EXPECT_EQ(GameObject::Find("InA"), nullptr);
  EXPECT_NE(GameObject::Find("Keep"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
  // An additive load leaves the active scene alone. The count is B and the new A; the object kept
  // from the first A does not count as a scene.
  ASSERT_TRUE(SceneManager::LoadScene("A", LoadSceneMode::Additive));
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST_F(SceneFilesTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
  auto op = SceneManager::LoadSceneAsync("Garage");
  ASSERT_NE(op, nullptr);
  // Set before the first frame runs; otherwise the scene could be activated as soon as its parse
  // is seen to be finished.
  op->allowSceneActivation = false;
  // The round limit lets a parse that never ends fail the check below after a few seconds instead
  // of hanging the test.
  for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
    engine.Frame(1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // parsing runs on its own thread
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // Further frames show that the load is being held and was not merely caught between two steps.
  engine.RunFrames(5);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("Bike"), nullptr);
  op->allowSceneActivation = true;
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(GameObject::Find("Bike"), nullptr);
}

TEST_F(SceneFilesTest, RoutinesCanAwaitABackgroundLoad) {
  // No scene has been loaded yet, and the Loader needs one to live in.
  engine.CreateScene("Boot");
  // It is added from code and named in no file, so it is not registered.
  struct Loader : Behaviour {
    bool loaded = false;
    Routine Load() {
      // Additive, because a replacing load would destroy the Loader along with its scene while its
      // routine is still waiting.
      auto op = SceneManager::LoadSceneAsync("Garage", LoadSceneMode::Additive);
      co_await op->Wait();
      loaded = GameObject::Find("Bike") != nullptr;
    }
  };
  auto* l = GameObject::Create("Loader")->AddComponent<Loader>();
  l->StartCoroutine(l->Load());
  engine.GetSystem<SceneLoadSystem>()->waitForParsing = true;
  engine.Frame(1.0 / 60);  // the parse is finished when first polled; the routine sees it next
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(l->loaded);
  EXPECT_TRUE(l->loaded);
}

}  // namespace

// A scene kept in pieces: included files splice their objects in place, share the scene's ids
// both ways, and may include pieces of their own.
TEST_F(SceneFilesTest, IncludedFilesSpliceTheirObjectsAndShareIds) {
  // Include paths start at the content folder and leave out ".json". Footer refers to an id that
  // exists only in the included Store file.
  content.Scene("Menu", R"({"objects":[
    {"name":"Canvas","children":[
      {"name":"Title"},
      {"include":"scenes/Menu/Store"},
      {"name":"Footer","components":[{"type":"Fixture","fields":{"target":{"ref":"storePanel"}}}]}]},
    {"include":"scenes/Menu/Garage"}]})");
  // "title" is the id of Offer, one include further down, and has nothing to do with the object
  // named Title.
  content.Write("scenes/Menu/Store.json", R"({"objects":[
    {"name":"Store","id":"storePanel","components":[{"type":"Fixture","fields":{"target":{"ref":"title"}}}],
     "children":[{"include":"scenes/Menu/Offer"}]},
    {"name":"StoreBackdrop"}]})");
  content.Write("scenes/Menu/Offer.json", R"({"objects":[{"name":"Offer","id":"title"}]})");
  content.Write("scenes/Menu/Garage.json", R"({"objects":[{"name":"Turntable"}]})");
  ASSERT_TRUE(SceneManager::LoadScene("Menu")) << SceneManager::LastError();
  Transform* canvas = GameObject::Find("Canvas")->transform();
  // Canvas lists three entries, but the include in the middle brings two objects, so there are
  // four children and Footer moves from index 2 to 3.
  ASSERT_EQ(canvas->childCount(), 4);
  EXPECT_EQ(canvas->GetChild(1)->gameObject()->name, "Store");
  EXPECT_EQ(canvas->GetChild(2)->gameObject()->name, "StoreBackdrop");
  EXPECT_EQ(canvas->GetChild(3)->gameObject()->name, "Footer");
  GameObject* store = GameObject::Find("Store");
  EXPECT_EQ(GameObject::Find("Footer")->GetComponent<Fixture>()->target.get(), store);
  EXPECT_EQ(store->GetComponent<Fixture>()->target.get(), GameObject::Find("Offer"));
  EXPECT_EQ(GameObject::Find("Offer")->transform()->parent(), store->transform());
  EXPECT_NE(GameObject::Find("Turntable"), nullptr);
}

TEST_F(SceneFilesTest, BadIncludesAreRefusedNamingTheChain) {
  // The two files include each other, the second from inside a child list, so the loop must be
  // noticed at any level of the tree.
  content.Write("scenes/Parts/Loop.json", R"({"objects":[{"include":"scenes/Parts/Loop2"}]})");
  content.Write("scenes/Parts/Loop2.json",
                R"({"objects":[{"name":"X","children":[{"include":"scenes/Parts/Loop"}]}]})");
  content.Write("scenes/Parts/NotADoc.json", R"([1, 2])");
  content.Write("scenes/Parts/Deep0.json", R"({"objects":[{"include":"scenes/Parts/Deep1"}]})");
  // Deep0 to Deep39 each include the next, and Deep40 is never written. The depth limit has to
  // stop the chain first, or the error would be about a file that cannot be read.
  for (int i = 1; i < 40; ++i)
    content.Write(
        "scenes/Parts/Deep" + std::to_string(i) + ".json",
        R"({"objects":[{"include":"scenes/Parts/Deep)" + std::to_string(i + 1) + R"("}]})");
  struct Case {
    const char* what;
    const char* json;
    const char* expected;
  };
  // The case with extra keys names a file that loops, yet expects the complaint about the keys, so
  // an entry is checked before its file is followed. In the loop case the includes are listed from
  // the outermost inwards, ending with the one that repeats.
  const Case cases[] = {
      {"missing file", R"({"objects":[{"include":"scenes/Parts/Nope"}]})",
       "include 'scenes/Parts/Nope': cannot read"},
      {"outside content", R"({"objects":[{"include":"../../etc/passwd"}]})",
       "include '../../etc/passwd' is not a path inside content/"},
      {"not a string", R"({"objects":[{"include":7}]})",
       "\"include\" must be a content path string"},
      {"extra keys", R"({"objects":[{"include":"scenes/Parts/Loop","name":"A"}]})",
       "an include entry holds only \"include\""},
      {"names itself through another", R"({"objects":[{"include":"scenes/Parts/Loop"}]})",
       "include 'scenes/Parts/Loop' > include 'scenes/Parts/Loop2': include 'scenes/Parts/Loop' "
       "includes itself"},
      {"not a document", R"({"objects":[{"include":"scenes/Parts/NotADoc"}]})",
       "expected an object with an \"objects\" array"},
      {"too deep", R"({"objects":[{"include":"scenes/Parts/Deep0"}]})",
       "includes nested more than"},
  };
  for (const Case& c : cases) {
    content.Scene("Broken", c.json);
    LogCapture errors;
    EXPECT_FALSE(SceneManager::LoadScene("Broken")) << c.what;
    // The scene that was asked for is named even when the mistake lies in a file it includes.
    EXPECT_THAT(SceneManager::LastError(), HasSubstr("Broken.json")) << c.what;
    EXPECT_THAT(SceneManager::LastError(), HasSubstr(c.expected)) << c.what;
    EXPECT_TRUE(errors.Contains(c.expected)) << c.what;
  }
}
