// The rules a level's rider paths keep: a broken chain is refused, naming the level, the path and
// the node, and the builder's own paths keep them.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/levels/LevelParts.h"
#include "gameplay/levels/PathChains.h"

using namespace spokes;
using SceneJson::Json;

namespace {

// Handed to CheckPathChains as the level's name and then looked for in its messages; the objects
// to check are passed separately.
constexpr const char* kLevel = "content/levels/Level7.json";

// A good closed path of four nodes round a square, as the builder writes it.
Json SquarePath() {
  // The order here makes the chain: children "1" to "4" in turn, with "4" leading back to "1". The
  // breakages below count on these positions and on ids of the form "aipath3.2".
  std::vector<RacingNode> nodes = {
      {{0, 0, 0}, 6}, {{20, 0, 0}, 6}, {{20, 0, 20}, 6}, {{0, 0, 20}, 6}};
  return PathObject("AIPath3", "aipath3", nodes);
}

// Counts from 1 as the node names do, and returns a reference into the path, so a breakage that
// writes through it changes the path itself.
Json& Node(Json& path, int k) {
  return path["children"][k - 1];
}
Json& NodeFields(Json& path, int k) {
  return Node(path, k)["components"][0]["fields"];
}

// Wraps the path in an "AIPaths" group inside an array, the shape CheckPathChains is given, and
// returns the messages. It also holds the checker to its own promise: true exactly when it
// reported nothing.
std::vector<std::string> Check(const Json& path) {
  Json group = SceneJson::Object("AIPaths", {0, 0, 0});
  SceneJson::AddChild(group, path);
  std::vector<std::string> errors;
  const bool ok = CheckPathChains(Json::array({group}), kLevel, errors);
  EXPECT_EQ(ok, errors.empty());
  return errors;
}

TEST(PathChains, TheBuildersPathsKeepTheRules) {
  EXPECT_TRUE(Check(SquarePath()).empty());
  // Two nodes are the fewest a path may have, and each is then both the next and the previous of
  // the other. The rise of 2 over 30 checks that a slope does not count as facing the wrong way.
  std::vector<RacingNode> two = {{{0, 0, 0}, 5}, {{0, 2, 30}, 5}};  // up a slope and back
  EXPECT_TRUE(Check(PathObject("RacingLine", "racingLine", two)).empty());
}

struct Breakage {
  const char* what;
  std::function<void(Json&)> breakIt;
  const char* node;     // the node the message must name ("" for the path as a whole)
  const char* message;  // a piece of the message
};

class BrokenPath : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenPath, IsRefusedNamingTheLevelThePathAndTheNode) {
  Json path = SquarePath();
  GetParam().breakIt(path);
  const std::vector<std::string> errors = Check(path);
  ASSERT_FALSE(errors.empty()) << GetParam().what << " was let through";
  // Only the first message is read, so the fault a case brings in has to be reported ahead of any
  // that follow from it.
  const std::string& e = errors.front();
  EXPECT_NE(e.find(kLevel), std::string::npos) << e;
  EXPECT_NE(e.find("path \"AIPath3\""), std::string::npos) << e;
  // An empty string starts with the terminator, so faults of the whole path skip the node check.
  if (*GetParam().node) {
    EXPECT_NE(e.find(std::string("node \"") + GetParam().node + "\""), std::string::npos) << e;
  }
  EXPECT_NE(e.find(GetParam().message), std::string::npos) << e;
}

INSTANTIATE_TEST_SUITE_P(
    PathChains, BrokenPath,
    ::testing::Values(
        Breakage{"a child out of its number", [](Json& p) { Node(p, 3)["name"] = "4"; }, "4",
                 "child 3 is named \"4\""},
        Breakage{"a child named in words", [](Json& p) { Node(p, 2)["name"] = "Second"; }, "Second",
                 "not \"2\""},
        Breakage{"an open chain (the last leads nowhere)",
                 [](Json& p) { NodeFields(p, 4).erase("nextNode"); }, "4",
                 "nextNode must be node \"1\" (the chain is closed)"},
        Breakage{"an open chain (the first has no previous)",
                 [](Json& p) { NodeFields(p, 1)["previousNode"] = SceneJson::Ref("aipath3.2"); },
                 "1", "previousNode must be node \"4\" (the chain is closed)"},
        Breakage{"a node skipping its next",
                 [](Json& p) { NodeFields(p, 2)["nextNode"] = SceneJson::Ref("aipath3.4"); }, "2",
                 "nextNode must be node \"3\""},
        Breakage{"a node not facing its next",
                 [](Json& p) {
                   // Node 2 at (20, 0) leads to node 3 at (20, 20), straight along +z, so a yaw of
                   // 90 is a quarter turn off.
                   Node(p, 2)["rotation"] = SceneJson::Vec({0, 90, 0});
                 },
                 "2", "does not face its nextNode (off by 90 degrees)"},
        Breakage{"a node without its AINode", [](Json& p) { Node(p, 3).erase("components"); }, "3",
                 "has no AINode"},
        Breakage{"a single node", [](Json& p) { p["children"] = Json::array({Node(p, 1)}); }, "",
                 "two or more nodes"},
        Breakage{"a first node from elsewhere",
                 [](Json& p) {
                   // A well-formed reference, but to an id outside this path.
                   p["components"][0]["fields"]["firstNode"] = SceneJson::Ref("aipath1.1");
                 },
                 "", "firstNode is not one of the path's nodes"}),
    [](const ::testing::TestParamInfo<Breakage>& info) {
      // Test names may hold no spaces or punctuation, so "a single node" becomes "asinglenode".
      // The descriptions must still differ once stripped, as the names have to be unique. The cast
      // is there because isalnum is undefined for negative values.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

}  // namespace
