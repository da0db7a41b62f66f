// Content files written to hurt: numbers beyond a double, nesting deep enough to blow the stack,
// templates that name themselves, huge arrays, out-of-range numbers for int and float fields.
// Each is refused with an error naming the file and the place, and the game goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Material.h"
#include "engine/scene/ContentLimits.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/HookLog.h"
#include "tests/support/TempContent.h"

using namespace spokes;
using ::testing::HasSubstr;

namespace {

// Holds a member for each kind of value the tests below feed with bad numbers, huge lists or
// failing references.
class Sturdy : public Behaviour {
  SPOKES_COMPONENT(Sturdy)
 public:
  int count = 0;
  float speed = 0;
  Vector3 offset{0, 0, 0};
  Vector2Int cell{0, 0};
  Color tint;
  Quaternion turn;
  std::vector<float> samples;
  Ref<GameObject> prefab;
  std::shared_ptr<Material> material;
  // The strings are the keys used in the JSON and the names quoted in errors, so the tests'
  // expected texts depend on them.
  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Field("count", count);
    v.Field("speed", speed);
    v.Field("offset", offset);
    v.Field("cell", cell);
    v.Field("tint", tint);
    v.Field("turn", turn);
    v.Field("samples", samples);
    v.Field("prefab", prefab);
    v.Field("material", material);
  }
};
SPOKES_REGISTER_COMPONENT(Sturdy);

// `fields` is a whole JSON object, braces included. The object is called "A" so that a test can
// check whether anything was left behind.
std::string OneObject(const std::string& fields) {
  return R"({"objects":[{"name":"A","components":[{"type":"Sturdy","fields":)" + fields + "}]}]}";
}

// Reserves the full length first, as some results run to megabytes: 1,100,000 copies of "0," are
// 2.2 MB.
std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// An object with `depth` levels of children below it.
std::string NestedChildren(int depth) {
  // Each level adds an object and an array, and the outer document and the leaf add three more, so
  // the JSON is 2 * depth + 3 deep: 99 for a depth of 48.
  return R"({"objects":[)" + Repeat(R"({"name":"x","children":[)", depth) + R"({"name":"leaf"})" +
         Repeat("]}", depth) + "]}";
}

class HostileContentTest : public ::testing::Test {
 protected:
  test::TempContent content;
  Engine engine;
};

TEST_F(HostileContentTest, NumbersBeyondADoubleAreRefusedNamingTheFileAndTheField) {
  // The largest double is about 1.8e308, so the parser itself gives up here, before the field is
  // ever given a value. The error must still carry the path to that field.
  const std::string bad = OneObject(R"({"speed": 1e400})");
  content.Scene("Big", bad);
  content.Template("Bikes/Big", bad);
  content.Write("materials/Big.json", R"({"color": [1, 1, -1e400, 1]})");
  LogCapture errors;

  EXPECT_FALSE(SceneManager::LoadScene("Big"));
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("Big.json"));
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("objects[0].components[0].fields.speed"));
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("number overflow parsing '1e400'"));

  // The background parse used to end the program with the same exception.
  auto op = SceneManager::LoadSceneAsync("Big");
  ASSERT_NE(op, nullptr);
  // Waiting for the parse inside the frame lets one Frame settle the operation.
  engine.GetSystem<SceneLoadSystem>()->waitForParsing = true;
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_THAT(op->error(), HasSubstr("fields.speed"));

  EXPECT_EQ(Resources::Load("Bikes/Big"), nullptr);
  EXPECT_THAT(Resources::LastError(), HasSubstr("Bikes/Big.json"));
  EXPECT_THAT(Resources::LastError(), HasSubstr("fields.speed"));

  // The reason for a material is looked for in the log; indexes in the path count from 0, so the
  // third number is color[2].
  EXPECT_EQ(Assets::Load<Material>("Big"), nullptr);
  EXPECT_TRUE(errors.Contains("materials/Big.json: at color[2]: not valid JSON"));
  EXPECT_EQ(GameObject::Find("A"), nullptr);
}

TEST_F(HostileContentTest, DeepNestingIsRefusedBeforeItOverflowsTheStack) {
  struct Case {
    const char* what;
    std::string json;
    const char* expected;
  };
  const int objectDepth = ContentLimits::kMaxObjectDepth;
  // Two limits are at work. At 49 levels of children the JSON is 101 deep, still within 128, so
  // the limit of 48 on objects must catch it. At 5,000 levels, or with the 30,000 bare arrays, the
  // limit on JSON nesting is passed.
  const Case cases[] = {
      {"children 5,000 deep", NestedChildren(5000),
       "at objects[0].children[0].children[0]...children[0].children[0].children[0]: arrays and "
       "objects nested more than 128 deep"},
      {"children just past the object limit", NestedChildren(objectDepth + 1),
       "\"children\" nested more than 48 levels deep"},
      {"arrays 30,000 deep in a field",
       OneObject(R"({"samples": )" + Repeat("[", 30000) + Repeat("]", 30000) + "}"),
       "arrays and objects nested more than 128 deep"},
  };
  LogCapture errors;
  for (const Case& c : cases) {
    // One name serves all the cases because a failed scene is read again on the next load, unlike
    // a failed template.
    content.Scene("Deep", c.json);
    EXPECT_FALSE(SceneManager::LoadScene("Deep")) << c.what;
    EXPECT_THAT(SceneManager::LastError(), HasSubstr("Deep.json")) << c.what;
    EXPECT_THAT(SceneManager::LastError(), HasSubstr(c.expected)) << c.what;
  }
  EXPECT_EQ(GameObject::Find("x"), nullptr);

  // Exactly at the limit is still allowed, which pins the boundary from both sides.
  content.Scene("Deepest", NestedChildren(objectDepth));
  EXPECT_TRUE(SceneManager::LoadScene("Deepest")) << SceneManager::LastError();
  EXPECT_NE(GameObject::Find("leaf"), nullptr);
}

TEST_F(HostileContentTest, SizeLimitsNameTheFileAndThePlace) {
  LogCapture errors;
  const size_t longest = ContentLimits::kMaxArrayLength;
  // The repeated zeros fill the limit and the last "0" is the one too many. At about 2.2 MB the
  // text stays under the 16 MB limit, so it is the length of the array that is refused.
  content.Scene("LongArray", OneObject(R"({"samples": [)" + Repeat("0,", longest) + "0]}"));
  EXPECT_FALSE(SceneManager::LoadScene("LongArray"));
  EXPECT_THAT(
      SceneManager::LastError(),
      HasSubstr("LongArray.json: at objects[0].components[0].fields.samples: an array of more "
                "than 1100000 elements"));

  // The last object is number 20,001, and its own name lets the error show where the count was
  // passed.
  std::string many = R"({"objects":[)" + Repeat(R"({"name":"o"},)", ContentLimits::kMaxObjects) +
                     R"({"name":"one too many"}]})";
  content.Scene("Crowded", many);
  EXPECT_FALSE(SceneManager::LoadScene("Crowded"));
  EXPECT_THAT(
      SceneManager::LastError(),
      HasSubstr("Crowded.json: object 'one too many': more than 20000 objects in one file"));
  // Twenty thousand good objects came before the bad one, and none of them may stay in the game.
  EXPECT_EQ(GameObject::Find("o"), nullptr);

  // Spaces after the document are valid JSON, so nothing but the size is wrong with it.
  content.Scene("Huge", OneObject("{}") + std::string(ContentLimits::kMaxDocumentBytes, ' '));
  EXPECT_FALSE(SceneManager::LoadScene("Huge"));
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("Huge.json: larger than 16 MB"));
}

TEST_F(HostileContentTest, NumbersOutOfRangeForTheirFieldAreErrorsNotUndefinedCasts) {
  struct Case {
    const char* fields;
    const char* expected;
  };
  // An int ends at 2147483647, so 3e9 does not fit, and 2.5 fits but is not whole. 1e39 is a fine
  // double but beyond the largest float, about 3.4e38, so it passes the parser and has to be
  // caught by the field.
  const Case cases[] = {
      {R"({"count": 3e9})", "field 'count': expected a whole number"},
      {R"({"count": -3e9})", "field 'count': expected a whole number"},
      {R"({"count": 10000000000})", "field 'count': expected a whole number"},
      {R"({"count": 18446744073709551615})", "field 'count': expected a whole number"},
      {R"({"count": 2.5})", "field 'count': expected a whole number"},
      {R"({"speed": 1e39})", "field 'speed': expected a number between"},
      {R"({"offset": [0, -1e300, 0]})", "field 'offset': expected an array of 3 numbers"},
      {R"({"cell": [1, 3e9]})", "field 'cell': expected an array of 2 whole numbers"},
      {R"({"tint": [1, 1, 1e300]})", "field 'tint': expected a colour"},
      {R"({"turn": [0, 1e40, 0]})", "field 'turn': expected Euler angles"},
      {R"({"samples": [1, 2, 1e39]})", "field 'samples[2]': expected a number between"},
  };
  LogCapture errors;
  for (const Case& c : cases) {
    content.Scene("Range", OneObject(c.fields));
    EXPECT_FALSE(SceneManager::LoadScene("Range")) << c.fields;
    EXPECT_THAT(SceneManager::LastError(), HasSubstr("object 'A', component Sturdy: ")) << c.fields;
    EXPECT_THAT(SceneManager::LastError(), HasSubstr(c.expected)) << c.fields;
  }
  // A position belongs to the object and not to a component, so its error names no component and
  // is worded differently.
  content.Scene("Pose", R"({"objects":[{"name":"A","position":[0, 1e39, 0]}]})");
  EXPECT_FALSE(SceneManager::LoadScene("Pose"));
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("object 'A': \"position\" must be [x, y, z]"));

  // The ends of each range must still be accepted, and 4.0 counts as a whole number although it is
  // written with a point.
  content.Scene("Edges",
                OneObject(R"({"count": -2147483648, "speed": 3.4e38, "cell": [2147483647, 4.0]})"));
  ASSERT_TRUE(SceneManager::LoadScene("Edges")) << SceneManager::LastError();
  auto* s = GameObject::Find("A")->GetComponent<Sturdy>();
  // C++ reads -2147483648 as a minus applied to a number too large for an int, so the smallest int
  // is spelled as a difference.
  EXPECT_EQ(s->count, -2147483647 - 1);
  EXPECT_FLOAT_EQ(s->speed, 3.4e38f);
  EXPECT_EQ(s->cell, Vector2Int(2147483647, 4));
}

TEST_F(HostileContentTest, TemplatesThatNameThemselvesAreRefused) {
  // A template named in `prefab` is loaded along with the template that holds the field, which is
  // how a loop can form.
  auto naming = [](const char* other) {
    return OneObject(std::string(R"({"prefab": {"template": ")") + other + R"("}})");
  };
  content.Template("Loop/Self", naming("Loop/Self"));
  content.Template("Loop/Ping", naming("Loop/Pong"));
  content.Template("Loop/Pong", naming("Loop/Ping"));
  LogCapture errors;

  EXPECT_EQ(Resources::Load("Loop/Self"), nullptr);
  EXPECT_THAT(Resources::LastError(), HasSubstr("Loop/Self.json"));
  EXPECT_TRUE(errors.Contains("the template names itself ('Loop/Self' -> 'Loop/Self')"));

  // The chain is told from the template that was asked for, so starting at Ping it ends at Ping
  // again.
  EXPECT_EQ(Resources::Load("Loop/Ping"), nullptr);
  EXPECT_TRUE(
      errors.Contains("the template names itself ('Loop/Ping' -> 'Loop/Pong' -> 'Loop/Ping')"));
  EXPECT_EQ(Resources::Load("Loop/Pong"), nullptr);

  // A scene reports its own field and the template that failed; the loop itself is described in
  // the template's error.
  content.Scene("UsesLoop", naming("Loop/Ping"));
  EXPECT_FALSE(SceneManager::LoadScene("UsesLoop"));
  EXPECT_THAT(SceneManager::LastError(),
              HasSubstr("field 'prefab': template 'Loop/Ping' could not be loaded"));
}

TEST_F(HostileContentTest, ALongChainOfTemplatesIsCutAtTheLimitWithoutSpoilingItsLinks) {
  // The limit is 16, so there are 20 templates, 0 to 19, and the last names no other. Started from
  // 10 the chain has only ten and fits.
  const int links = ContentLimits::kMaxTemplateChain + 4;
  for (int i = 0; i < links; ++i) {
    std::string next = i + 1 < links
                           ? R"({"prefab": {"template": "Chain/)" + std::to_string(i + 1) + R"("}})"
                           : "{}";
    content.Template("Chain/" + std::to_string(i), OneObject(next));
  }
  LogCapture errors;
  // This load passes through Chain/10 before it is cut. Failures are otherwise remembered, so the
  // links on the way must not be marked as failed.
  EXPECT_EQ(Resources::Load("Chain/0"), nullptr);
  EXPECT_TRUE(errors.Contains("templates name templates more than 16 deep"));
  // The refusal depended on where the chain began: from nearer its end, it loads.
  EXPECT_NE(Resources::Load("Chain/10"), nullptr) << Resources::LastError();
}

TEST_F(HostileContentTest, AFailedLoadIsRememberedAndReportedOnce) {
  // These 100,000 numbers are well under the array limit, so the file parses and the colour field
  // is what refuses it.
  content.Write("materials/Heavy.json", R"({"color": [)" + Repeat("0.5,", 99'999) + "1]}");
  std::string renderers;
  for (int i = 0; i < 56; ++i)
    renderers += std::string(i ? "," : "") +
                 R"({"name":"R","components":[{"type":"Sturdy","fields":{"material":"Heavy"}}]})";
  content.Scene("Painted", R"({"objects":[)" + renderers + "]}");
  LogCapture errors;
  EXPECT_FALSE(SceneManager::LoadScene("Painted"));
  // Fifty-six fields ask for the material but its file is reported once. Each field still reports
  // its own failure, which also shows that building goes on past the first error to collect the
  // rest.
  EXPECT_EQ(errors.Count("materials/Heavy.json: field 'color': expected a colour"), 1u);
  EXPECT_EQ(errors.Count("field 'material': no asset named 'Heavy'"), 56u);

  content.Template("Bad", R"({"objects":[{"name":"B","components":[{"type":"Rocket"}]}]})");
  EXPECT_EQ(Resources::Load("Bad"), nullptr);
  // Copied, so that it can be compared with what the second attempt leaves.
  const std::string reason = Resources::LastError();
  EXPECT_THAT(reason, HasSubstr("unknown component type 'Rocket'"));
  content.Template("Bad", R"({"objects":[{"name":"B"}]})");  // not read again in this run
  EXPECT_EQ(Resources::Load("Bad"), nullptr);
  EXPECT_EQ(Resources::LastError(), reason);
}

TEST_F(HostileContentTest, AReplacingLoadThatFailsToBuildKeepsTheSceneThatWasShowing) {
  test::HookLogEntries().clear();
  content.Scene(
      "Shown",
      R"({"objects":[{"name":"Kept","components":[{"type":"HookLogger","fields":{"label":"kept"}}]}]})");
  // This is valid JSON, so it fails only when its objects are built, later than a parse error
  // would stop it.
  content.Scene("Broken", R"({"objects":[{"name":"New","components":[{"type":"Rocket"}]}]})");
  ASSERT_TRUE(SceneManager::LoadScene("Shown"));
  // Drops what loading "Shown" logged, leaving only what the failed loads cause.
  test::HookLogEntries().clear();
  LogCapture errors;

  EXPECT_FALSE(SceneManager::LoadScene("Broken"));
  auto op = SceneManager::LoadSceneAsync("Broken");
  engine.GetSystem<SceneLoadSystem>()->waitForParsing = true;
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(op->failed());

  EXPECT_TRUE(errors.Contains("unknown component type 'Rocket'"));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Shown");
  ASSERT_NE(GameObject::Find("Kept"), nullptr);
  EXPECT_TRUE(GameObject::Find("Kept")->activeInHierarchy());
  // Looking at the object afterwards would miss it being switched off and on again; the hook log
  // would not.
  EXPECT_THAT(test::HookLogEntries(), ::testing::Not(::testing::Contains("kept.OnDisable")));
}

}  // namespace
