// The level builder as a plain function: recipes in, scene documents out, no window and no
// clock. Bad recipes are refused with messages naming the recipe, the piece and the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "gameplay/levels/CourseBuilder.h"
#include "gameplay/levels/LevelBuilder.h"

using namespace spokes;
using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// BuildLevel gets this as its third argument and puts it at the front of its error messages, so
// the refusal tests look for this path directly followed by ": " and the complaint.
const std::string kSource = "levels/Test.json";

// Fixes the level name to "Test" and the source to kSource. The name comes back as the name of a
// stunt course's root object, so changing it here breaks the check on that root.
BuiltLevel Build(const std::string& text) {
  return BuildLevel(text, "Test", kSource);
}

// Splices text, not JSON values. `pieces` is the inside of the array without its brackets, and
// `extra` lands straight after the level time, so it must begin with a comma, as in `, "seed": 1`.
std::string Stunt(const std::string& pieces, const std::string& extra = "") {
  return R"({"kind": "stunt", "levelTime": 60)" + extra + R"(, "pieces": [)" + pieces + "]}";
}

// Used as piece 0 by Course, so the pieces a test adds are numbered from 1 in error messages. Its
// 10 m also enter the expected positions further down.
constexpr const char* kOpening = R"({"type": "straight", "length": 10})";
constexpr const char* kFinish = R"({"type": "finish"})";

// Wraps the middle pieces between the opening straight and a finish. With a kicker and a gap in
// the middle, the opening is piece 0, the kicker 1, the gap 2 and the finish 3. An empty middle
// drops its separator too, since two commas in a row would not parse.
std::string Course(const std::string& middle) {
  return Stunt(std::string(kOpening) + ", " + middle + (middle.empty() ? "" : ", ") + kFinish);
}

// `track` is spliced in after the points and `extra` inside the terrain object, so both must begin
// with a comma. The four points form a diamond whose corners lie 90 m from the origin on the x and
// z axes.
std::string Offroad(const std::string& track, const std::string& extra = "") {
  return R"({"kind": "offroad", "levelTime": 300, "terrain": {"size": 300, "resolution": 65)" +
         extra + R"(}, "track": {"points": [[0, -90], [90, 0], [0, 90], [-90, 0]])" + track + "}}";
}

// Every object of a document's tree, children included.
void Walk(const json& objects, const std::function<void(const json&)>& visit) {
  // Visits a parent before its children and siblings in document order; FindNamed depends on that
  // order when a name occurs twice. The references handed to `visit` point into the document
  // itself, not into copies.
  for (const json& o : objects) {
    visit(o);
    if (o.contains("children")) Walk(o["children"], visit);
  }
}

int CountTagged(const json& doc, const std::string& tag) {
  int n = 0;
  // Adds the comparison as 0 or 1. An object without a tag reads as the empty string, so it counts
  // for nothing when a real tag is asked for.
  Walk(doc["objects"], [&](const json& o) { n += o.value("tag", "") == tag; });
  return n;
}

// Returns the first match in Walk's order, or null if no object has the name. The pointer leads
// into `doc`, so the document must outlive it and stay unchanged while it is used. The walk
// carries on after a match, which is why `found` is tested before it is set.
const json* FindNamed(const json& doc, const std::string& name) {
  const json* found = nullptr;
  Walk(doc["objects"], [&](const json& o) {
    if (!found && o.value("name", "") == name) found = &o;
  });
  return found;
}

}  // namespace

TEST(LevelBuilder, TheSameRecipeAlwaysBuildsTheSameBytes) {
  const std::string recipe =
      Course(R"({"type": "kicker", "angle": 20}, {"type": "gap", "length": 4, "drop": 1.5})");
  const BuiltLevel a = Build(recipe), b = Build(recipe);
  // The streamed message is evaluated only if the assertion fails, so front() is not called on the
  // empty error list of a good build.
  ASSERT_TRUE(a.ok) << a.errors.front();
  // Compares the raw text, so a change in the order of objects or in how a number is written fails
  // as well, even where the parsed documents would be equal.
  EXPECT_EQ(a.document, b.document);
  const std::string track =
      Offroad(R"(, "mud": [{"at": 0.3}], "crowds": [{"at": 0.5}])", R"(, "height": 8)");
  const BuiltLevel c = Build(track + ""), d = BuildLevel(track, "Test", kSource);
  ASSERT_TRUE(c.ok) << c.errors.front();
  EXPECT_EQ(c.document, d.document);
}

TEST(LevelBuilder, ASeedChangesTheSceneryButNotTheCourse) {
  const BuiltLevel a =
      Build(Stunt(std::string(kOpening) + ", " + kFinish, R"(, "scatter": 20, "seed": 1)"));
  const BuiltLevel b =
      Build(Stunt(std::string(kOpening) + ", " + kFinish, R"(, "scatter": 20, "seed": 2)"));
  ASSERT_TRUE(a.ok && b.ok);
  EXPECT_NE(a.document, b.document);
  // Index 1 is the course's place among the root's children. Whatever the seed changes has to stay
  // outside that child, and reordering the root's children means changing this index.
  EXPECT_EQ(json::parse(a.document)["objects"][0]["children"][1],
            json::parse(b.document)["objects"][0]["children"][1]);  // the course itself
}

TEST(LevelBuilder, AStuntCourseIsOneLevelObjectWithItsStartFinishAndEndCamera) {
  const BuiltLevel built =
      Build(Course(R"({"type": "straight", "length": 20, "coins": 3, "checkpoint": true})"));
  // Must come before the parse: a refused recipe leaves the document empty, and json::parse throws
  // on empty text.
  ASSERT_TRUE(built.ok) << built.errors.front();
  const json doc = json::parse(built.document);
  ASSERT_EQ(doc["objects"].size(), 1u);  // a template has one root
  const json& root = doc["objects"][0];
  EXPECT_EQ(root["name"], "Test");
  EXPECT_EQ(root["components"][0]["type"], "LevelInfo");
  EXPECT_EQ(root["components"][0]["fields"]["levelTime"], 60);
  // References and names are spelled differently: the reference is "start" in lower case, while
  // the object looked up by name below is "Start".
  EXPECT_EQ(root["components"][0]["fields"]["startPos"]["ref"], "start");
  // The rider starts at the origin facing +z, where the gameplay scene spawns stunt bicycles.
  EXPECT_EQ(FindNamed(doc, "Start")->at("position"), json::array({0, 0.02, 0}));
  EXPECT_EQ(CountTagged(doc, "Coin"), 3);
  EXPECT_EQ(CountTagged(doc, "CheckPoint"), 1);
  EXPECT_EQ(CountTagged(doc, "EndPoint"), 1);
  EXPECT_EQ(CountTagged(doc, "Fail"), 1);  // the lake under the course
  const json* endOfCam = FindNamed(doc, "EndOfCam");
  ASSERT_NE(endOfCam, nullptr);
  // The end camera is written switched off, and its anchor must be its first child because it is
  // checked by position, not by name.
  EXPECT_EQ(endOfCam->at("active"), false);
  EXPECT_EQ(endOfCam->at("children")[0]["name"], "CameraAnchor");
}

TEST(LevelBuilder, PiecesFollowOneAnotherLikeTurtleSteps) {
  // A ramp up 2 m then a straight: the finish's deck is 2 m up and 10 + 8 + 6 m ahead.
  const BuiltLevel built = Build(
      Course(R"({"type": "ramp", "length": 8, "rise": 2}, {"type": "straight", "length": 6})"));
  ASSERT_TRUE(built.ok) << built.errors.front();
  // The last node lies at the far end of the finish, so its position adds up every piece before
  // it: -4 + 10 + 8 + 6 + 12 = 32 m along z. The ramp counts with its full 8 m, so its length is
  // measured along the ground; measured along the slope it would give only about 7.75 m.
  const RacingNode& last = built.racingLine.nodes.back();
  EXPECT_NEAR(last.position.y, 2, 1e-4);
  // The course starts 4 m behind the origin so the rider stands inside the first piece.
  EXPECT_NEAR(last.position.z, -4 + 10 + 8 + 6 + 12, 1e-3);  // a finish is 12 m long
  // A quarter turn to the right heads the rest of the course along +x.
  const BuiltLevel turned = Build(
      Course(R"({"type": "turn", "angle": 90, "radius": 10}, {"type": "straight", "length": 5})"));
  ASSERT_TRUE(turned.ok) << turned.errors.front();
  // A quarter turn of radius 10 moves the course 10 m ahead and 10 m sideways. So x ends at 10 + 5
  // + 12 = 27 and z at -4 + 10 + 10 = 16, the pieces after the turn adding nothing to z.
  const Vector3 end = turned.racingLine.nodes.back().position;
  EXPECT_NEAR(end.x, 10 + 5 + 12, 1e-2);
  EXPECT_NEAR(end.z, -4 + 10 + 10, 1e-2);
}

TEST(LevelBuilder, AGapAsksForTheTakeOffSpeedBallisticsGives) {
  // From a flat deck a gap of 5 m that drops 1.5 m needs v = L * sqrt(g / 2h) = 9.04 m/s; the
  // line comes in a tenth faster.
  const BuiltLevel built = Build(
      Course(R"({"type": "gap", "length": 5, "drop": 1.5}, {"type": "straight", "length": 8})"));
  ASSERT_TRUE(built.ok) << built.errors.front();
  // The maximum is taken over the whole line, so this also demands that no other node is faster
  // than the gap's approach. Falling 1.5 m takes about 0.553 s, 5 m in that time is 9.04 m/s, and
  // a tenth more gives about 9.95 m/s.
  float fastest = 0;
  for (const RacingNode& n : built.racingLine.nodes) fastest = std::max(fastest, n.speed);
  EXPECT_NEAR(fastest, 9.042f * 1.1f, 0.01f);
}

TEST(LevelBuilder, RefusesCoursesNoBicycleCanRide) {
  struct Case {
    const char* what;
    std::string middle;
    const char* message;
  };
  // Each message counts pieces from the opening straight as 0. The first gap has no drop and
  // leaves a flat deck, so a bicycle sinks below the far edge at any speed. The second has a
  // kicker, but 30 m at 10 degrees would take about 29 m/s even if it landed at take-off height.
  const Case cases[] = {
      {"a gap level with its take-off", R"({"type": "gap", "length": 3})",
       "piece 1 (gap): \"length\" cannot be cleared"},
      {"a gap too long for any bicycle",
       R"({"type": "kicker", "angle": 10}, {"type": "gap", "length": 30})",
       "piece 2 (gap): \"length\" needs a take-off speed of"},
      {"a gap after a gap",
       R"({"type": "gap", "length": 2, "drop": 2}, {"type": "gap", "length": 2, "drop": 2})",
       "piece 2 (gap): must follow a piece with a deck"},
      {"a checkpoint in the air", R"({"type": "gap", "length": 2, "drop": 2, "checkpoint": true})",
       "piece 1 (gap): \"checkpoint\" must stand on a deck"},
  };
  for (const Case& c : cases) {
    const BuiltLevel built = Build(Course(c.middle));
    EXPECT_FALSE(built.ok) << c.what;
    // A refusal hands back no partial document, so a caller cannot load half a course by
    // overlooking `ok`.
    EXPECT_TRUE(built.document.empty()) << c.what;
    ASSERT_FALSE(built.errors.empty()) << c.what;
    // Looks at the first error alone, so the expected complaint must be reported ahead of any that
    // follow from it. The next test is looser and searches all the errors.
    EXPECT_THAT(built.errors.front(), HasSubstr(kSource + ": " + c.message)) << c.what;
  }
}

TEST(LevelBuilder, BadRecipesNameTheRecipeThePieceAndTheField) {
  struct Case {
    std::string recipe;
    const char* message;
  };
  // An empty message marks a recipe that must build. The misspelt "lenght" appears twice: alone,
  // where the real field is reported missing, and beside a correct "length", where the stray field
  // itself is reported. The rise of 1e400 is too large for a double, so the parser rejects it
  // before any range check. The last two go just past their limits' purpose: 20 nested arrays
  // against 12 allowed, and 300 KB of padding against 256.
  const Case cases[] = {
      {"not json", ": not valid JSON"},
      {"[1, 2]", ": must be a JSON object"},
      {R"({"levelTime": 60, "pieces": []})", ": \"kind\" is missing"},
      {R"({"kind": "race", "levelTime": 60})",
       ": \"kind\" must be one of \"stunt\", \"free\", \"offroad\""},
      {Stunt(kFinish).substr(0, 0) + R"({"kind": "stunt", "pieces": [{"type": "finish"}]})",
       ": \"levelTime\" is missing"},
      {Stunt(std::string(kOpening) + R"(, {"type": "straight", "lenght": 5}, )" + kFinish),
       ": piece 1 (straight): \"length\" is missing"},
      {Stunt(std::string(kOpening) + R"(, {"type": "straight", "length": 5, "lenght": 5}, )" +
             kFinish),
       ": piece 1 (straight): unknown field \"lenght\""},
      {Stunt(std::string(kOpening) + R"(, {"type": "loop", "length": 5}, )" + kFinish),
       ": piece 1 (loop): \"type\" must be one of"},
      {Stunt(std::string(kOpening) + R"(, {"type": "ramp", "length": 5, "rise": 1e400}, )" +
             kFinish),
       ": not valid JSON"},
      {Stunt(std::string(kOpening) + R"(, {"type": "ramp", "length": 5, "rise": 4}, )" + kFinish),
       ": piece 1 (ramp): \"rise\" is too steep"},
      {Stunt(std::string(kOpening) + R"(, {"type": "straight", "length": -5}, )" + kFinish),
       ": piece 1 (straight): \"length\" must be a number from 1 to 300"},
      {Stunt(std::string(kOpening) + R"(, {"type": "straight", "length": 5, "coins": 1000}, )" +
             kFinish),
       ": piece 1 (straight): \"coins\" must be a whole number from 0 to 40"},
      {Stunt(R"({"type": "ramp", "length": 10, "rise": 1}, )" + std::string(kFinish)),
       ": piece 0 (ramp): the rider starts on the first piece"},
      {Stunt(std::string(kOpening)), ": pieces: the course has no finish"},
      {Stunt(std::string(kOpening) + ", " + kFinish + ", " + kOpening),
       ": piece 2 (straight): comes after the finish"},
      {Stunt(std::string(kOpening) + ", " + kFinish, R"(, "theme": "lava")"),
       ": \"theme\" must be one of"},
      {Offroad(R"(, "width": 8)").replace(0, 0, ""), ""},  // a good track: no error
      {Offroad(R"(, "lapTriggers": 100)"),
       ": track: \"lapTriggers\" must be a whole number from 3 to 32"},
      {Offroad(R"(, "checkpoints": [1.5])"),
       ": track: \"checkpoints\" must list fractions of the lap"},
      {Offroad(R"(, "checkpoints": [0.01])"), ": track: \"checkpoints\": a checkpoint at"},
      {Offroad(R"(, "mud": [{"at": 0.2, "length": 500}])"),
       ": track: mud 0: \"length\" must be a number from 2 to 60"},
      {Offroad(R"(, "riders": ["AI/A", "AI/B", "AI/C", "AI/D", "AI/E", "AI/F", "AI/G", "AI/H"])"),
       ": track: \"riders\" holds 8 entries; at most 7"},
      {Offroad(R"(, "riders": ["../../etc/passwd"])"),
       ": track: riders 0: \"rider\" must be a name"},
      {R"({"kind": "offroad", "levelTime": 300, "terrain": {"size": 200}, "track": {"points": [[0, -95], [95, 0], [0, 95], [-95, 0]]}})",
       ": track: \"points\" 0 lies within"},
      {R"({"kind": "offroad", "levelTime": 300, "terrain": {"size": 300}, "track": {"points": [[0, 0], [3, 0], [3, 3], [0, 3]]}})",
       ": track: \"points\": a turn is tighter than 8 m"},
      {R"({"kind": "offroad", "levelTime": 300, "track": {"points": [[0, 0], [3, 0], [3, 3], [0, 3]]}})",
       ": \"terrain\" is missing"},
      {std::string(20, '[') + std::string(20, ']'), ": nested more than 12 deep"},
      {"{\"kind\": \"stunt\", \"pad\": \"" + std::string(300 * 1024, 'x') + "\"}",
       ": larger than 256 KB"},
  };
  for (const Case& c : cases) {
    const BuiltLevel built = Build(c.recipe);
    // Cut to 160 characters because one recipe is over 300 KB and would flood the failure output.
    const std::string shown = c.recipe.substr(0, 160);
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(built.ok) << shown << "\n" << (built.errors.empty() ? "" : built.errors.front());
      continue;
    }
    EXPECT_FALSE(built.ok) << shown;
    // The errors are joined so that the expected one may stand anywhere in the list. Source and
    // message are searched as one string, so the path must directly precede the complaint.
    std::string all;
    for (const std::string& e : built.errors) all += e + "\n";
    EXPECT_THAT(all, HasSubstr(kSource + c.message)) << shown;
  }
}

TEST(LevelBuilder, AnOffroadTrackPlacesItsRingGridAndRidersByDistance) {
  const BuiltLevel built = Build(Offroad(
      R"(, "lapTriggers": 6, "checkpoints": [0.5], "nitro": [0.3], "mud": [{"at": 0.6}],
         "crowds": [{"at": 0.2, "count": 5}], "riders": ["AI/Bicycle0", "AI/Bicycle1", "AI/Bicycle2"])"));
  ASSERT_TRUE(built.ok) << built.errors.front();
  const json doc = json::parse(built.document);
  EXPECT_EQ(CountTagged(doc, "LapTrigger"), 6);
  EXPECT_EQ(CountTagged(doc, "EndPoint"), 1);
  EXPECT_EQ(CountTagged(doc, "CheckPoint"), 1);
  EXPECT_EQ(CountTagged(doc, "Nitro"), 1);
  EXPECT_EQ(CountTagged(doc, "mud"), 1);
  // One tagged object per crowd, not per spectator: the recipe asks for a count of 5 and still
  // gives 1. The spelling "croud" is the tag itself, and correcting it here would find nothing.
  EXPECT_EQ(CountTagged(doc, "croud"), 1);

  const json& level = doc["objects"].back();  // last: the rest is awake when it reports
  ASSERT_EQ(level["name"], "Level");
  // Components are read by position: the level's info first, the track's second and the callback
  // third, so their order in the document is part of what is tested.
  const json& info = level["components"][0]["fields"];
  EXPECT_EQ(info["aiBicyclesNames"], json::array({"AI/Bicycle0", "AI/Bicycle1", "AI/Bicycle2"}));
  ASSERT_EQ(info["aiBicyclesPositions"].size(), 3u);
  const json& track = level["components"][1]["fields"];
  ASSERT_EQ(track["aIPaths"].size(), 3u);
  EXPECT_EQ(track["firstCheckPoint"]["ref"], "lap1");
  EXPECT_EQ(level["components"][2]["type"], "OnEnvironmentLoadedCallBack");

  // Paths are closed chains of nodes "1", "2", ... for the components that drive them.
  const json* path = FindNamed(doc, "AIPath2");
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->at("active"), false);
  // Without a minimum number of nodes the naming loop below would pass on an empty path.
  ASSERT_GE(path->at("children").size(), 3u);
  for (size_t i = 0; i < path->at("children").size(); ++i)
    EXPECT_EQ(path->at("children")[i]["name"], std::to_string(i + 1));
  EXPECT_TRUE(built.racingLine.closed);

  // Rows of two: the player on the left of the first row, the riders behind and beside.
  const json* start = FindNamed(doc, "Start");
  const json* grid = FindNamed(doc, "Grid");
  ASSERT_TRUE(start && grid);
  // One grid place for each of the three riders; the player's own place is the separate Start
  // object.
  EXPECT_EQ(grid->at("children").size(), 3u);
}

// The checkpoints, the finish and the lap triggers reach across everything a bicycle can ride
// past them on (a rider on the verge still takes them), but not onto another stretch of the
// track running beside them.
TEST(LevelBuilder, VolumesAcrossAnOffroadTrackCoverItsVergesButNotTheStretchBeside) {
  struct Case {
    const char* name;
    std::string recipe;
    float leastHalf, mostHalf;  // half the width of each volume across the track
  };
  // Two long straights at z = -12 and z = 12, joined by rounded ends. With a blend of 20 m a verge
  // would reach 4 + 20 = 24 m from the middle line, exactly onto the middle of the other straight.
  const std::string narrow =
      R"({"kind": "offroad", "levelTime": 300, "terrain": {"size": 300, "resolution": 65},
          "track": {"points": [[-100, -12], [-80, -12], [-60, -12], [-40, -12], [-20, -12], [0, -12],
                               [20, -12], [40, -12], [60, -12], [80, -12], [100, -12], [106, -10],
                               [110, -6], [112, 0], [110, 6], [106, 10], [100, 12], [80, 12],
                               [60, 12], [40, 12], [20, 12], [0, 12], [-20, 12], [-40, 12],
                               [-60, 12], [-80, 12], [-100, 12], [-106, 10], [-110, 6], [-112, 0],
                               [-110, -6], [-106, -10]],
                    "blend": 20, "checkpoints": [0.2, 0.7]}})";
  // For the open track 8 / 2 + 12 = 16 is both bounds, which pins the half width to within a
  // centimetre. For the narrow one the other stretch's edge is 24 - 4 = 20 m away, and half a
  // metre of clearance leaves at most 19.5; the least, 6 m, still covers the 4 m half track and 2
  // m of verge.
  const Case cases[] = {
      // Nothing near: the track (8 m) and its blended verges (12 m a side).
      {"open", Offroad(R"(, "checkpoints": [0.3, 0.6])"), 16, 16},
      // Stretches 24 m apart, middle to middle, with verges that would reach over each other:
      // each volume stops short of the other stretch's edge.
      {"narrow", narrow, 6, 24 - 4 - 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BuiltLevel built = Build(c.recipe);
    ASSERT_TRUE(built.ok) << built.errors.front();
    int volumes = 0;
    // The parsed document is a temporary that lives until this whole statement ends, so the
    // references Walk hands out stay valid throughout the visit.
    Walk(json::parse(built.document)["objects"], [&](const json& o) {
      const std::string tag = o.value("tag", "");
      if (tag != "CheckPoint" && tag != "EndPoint" && tag != "LapTrigger") return;
      ++volumes;
      // Reads the first entry of the size as the width across the track, and expects the volume's
      // collider to be the object's first component.
      const float half = o["components"][0]["fields"]["size"][0].get<float>() / 2;
      EXPECT_GE(half, c.leastHalf - 0.01f) << o["name"];
      EXPECT_LT(half, c.mostHalf + 0.01f) << o["name"];
    });
    // Two checkpoints and a finish make 3, so more than 3 proves that lap triggers were measured
    // too and that the walk did not pass by finding nothing.
    EXPECT_GT(volumes, 3);
  }
}
