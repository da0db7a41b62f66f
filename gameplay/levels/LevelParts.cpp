/*
 * Builds the JSON objects that levels of different kinds have in common. Objects point at each
 * other by id strings, so the ids written here ("endOfCam", the path nodes) and those expected
 * here ("start", "endPos") have to agree across the whole level. Directions become angles in one
 * place, HeadingOf and PitchOf, which both the path nodes and the end camera use. MarkBraking must
 * run before PathObject if its marks are to reach the nodes, since PathObject copies the flags as
 * it finds them.
 */
#include "gameplay/levels/LevelParts.h"

#include <cmath>

#include "gameplay/levels/LevelLook.h"

namespace spokes {

using SceneJson::Json;

SceneJson::Json LevelInfoFields(int levelTime, const std::vector<std::string>& riders,
                                const std::vector<std::string>& gridIds) {
  // Starts as an explicit array, so a level without computer riders gets an empty list and not
  // null.
  Json positions = Json::array();
  for (const std::string& id : gridIds) positions.push_back(SceneJson::Ref(id));
  return Json{{"levelTime", levelTime},
              {"startPos", SceneJson::Ref("start")},
              {"endPos", SceneJson::Ref("endPos")},
              {"endOfCam", SceneJson::Ref("endOfCam")},
              {"aiBicyclesNames", riders},
              {"aiBicyclesPositions", positions}};
}

// The posts stand clear of the way: for a width of 6 their centres are at 3.3 either side and
// their inner faces at 3.16. The banner, 6.9 long, just covers their outer faces at 3.44. It is
// centred on the height, so its lower edge hangs 0.3 below it.
void AddGate(Json& parent, float width, float height, const char* material) {
  for (float side : {-1.0f, 1.0f})
    SceneJson::AddChild(
        parent, SceneJson::VisualBox("Post", {side * (width / 2 + 0.3f), height / 2, 0}, {0, 0, 0},
                                     {0.28f, height, 0.28f}, material));
  SceneJson::AddChild(parent, SceneJson::VisualBox("Banner", {0, height, 0}, {0, 0, 0},
                                                   {width + 0.9f, 0.6f, 0.14f}, material));
}

// Taking x before z makes 0 point along +z and 90 along +x. A direction of (-1, 0, 0) gives -90,
// which is turned into 270.
float HeadingOf(const Vector3& d) {
  const float h = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
  return h < 0 ? h + 360 : h;
}

// The sign of y is flipped so that looking down is positive: (0, -1, 1) gives 45. The level
// distance cannot be negative, which keeps the result within -90 to 90.
float PitchOf(const Vector3& d) {
  return std::atan2(-d.y, std::hypot(d.x, d.z)) * 180.0f / 3.14159265f;
}

Json PathObject(const std::string& name, const std::string& id,
                const std::vector<RacingNode>& nodes) {
  static const Color kPathColor{1, 0.5f, 0, 1};
  const size_t n = nodes.size();
  // Turns an index from 0 into an id from 1 and wraps it round: with four nodes, index 4 is
  // "<id>.1" again.
  auto nodeId = [&](size_t i) { return id + "." + std::to_string(i % n + 1); };
  Json path = SceneJson::Object(name, {0, 0, 0});
  SceneJson::SetId(path, id);
  // An empty path gets no first node; asking for one would divide by zero in nodeId.
  if (n > 0)
    SceneJson::AddComponent(
        path, "AIPath",
        {{"firstNode", SceneJson::Ref(nodeId(0))}, {"pathColor", SceneJson::Rgba(kPathColor)}});
  for (size_t i = 0; i < n; ++i) {
    const Vector3 d = nodes[(i + 1) % n].position - nodes[i].position;
    Json node =
        SceneJson::Object(std::to_string(i + 1), nodes[i].position, {PitchOf(d), HeadingOf(d), 0});
    SceneJson::SetId(node, nodeId(i));
    // The previous node is i + n - 1 because the index is unsigned: i - 1 would wrap to a huge
    // number at the first node.
    SceneJson::AddComponent(node, "AINode",
                            {{"nextNode", SceneJson::Ref(nodeId(i + 1))},
                             {"previousNode", SceneJson::Ref(nodeId(i + n - 1))},
                             {"braking", nodes[i].braking},
                             {"GizmosColor", SceneJson::Rgba(kPathColor)},
                             {"speed", SceneJson::Round(nodes[i].speed)}});
    SceneJson::AddChild(path, std::move(node));
  }
  return path;
}

void MarkBraking(RacingLine& line, float drop) {
  const size_t n = line.nodes.size();
  for (size_t i = 0; i < n; ++i) {
    // The first node of an open line has nothing before it, so its flag is left as it was.
    if (i == 0 && !line.closed) continue;
    const RacingNode& before = line.nodes[(i + n - 1) % n];
    // The flag is set or cleared each time, so marking again after the speeds change is fine. With
    // a drop of 1, going from 12 to 11 is not braking, but 12 to 10.9 is.
    line.nodes[i].braking = line.nodes[i].speed < before.speed - drop;
  }
}

Json TerrainObject(const GroundHeights& ground, const LevelTheme& theme) {
  float minHeight = 0, range = 1;
  std::vector<float> samples = ground.Normalised(minHeight, range);
  Json heights = Json::array();
  // Rounded once, before both uses, so the surface that is ridden on and the one that is drawn
  // cannot differ.
  for (float h : samples) heights.push_back(SceneJson::Round(h));
  const Json size = SceneJson::Vec({ground.size(), range, ground.size()});
  // The samples are relative: the object stands at the lowest height and is `range` tall, so a
  // sample h lies at minHeight + h * range.
  Json o = SceneJson::Object("Terrain", {ground.origin(), minHeight, ground.origin()});
  SceneJson::AddComponent(o, "TerrainCollider",
                          {{"resolution", ground.resolution()},
                           {"size", size},
                           {"heights", heights},
                           {"material", "Ground"}});
  // The hills are gentler than the sun is high: where they turn from it the sun's angle darkens
  // them already, and the whole ground drawn into the shadow maps would cost more than the rest of
  // the level there. What stands on it still casts onto it.
  SceneJson::AddRenderer(o,
                         Json{{"shape", "heightField"},
                              {"resolution", ground.resolution()},
                              {"size", size},
                              {"heights", heights},
                              {"palette", theme.ground}},
                         "Terrain", false);
  return o;
}

Json WorldBoundObject(float lowestHeight) {
  Json o = SceneJson::Object("WorldBound", {0, 0, 0});
  SceneJson::AddComponent(
      o, "WorldBound",
      {{"lowestHeight", SceneJson::Round(lowestHeight)}, {"resetPoint", SceneJson::Ref("start")}});
  return o;
}

Json BorderObject(const GroundHeights& ground) {
  constexpr float kInset = 4;  // from the ground's edge, on the rim's crest
  constexpr float kThick = 2;
  float lowest = 0, range = 0;
  // Only the lowest height and the range are wanted here; the samples are dropped.
  ground.Normalised(lowest, range);
  // Ground from -2 to 10 gets walls from -7 to 50: centre 21.5, height 57.
  const float bottom = lowest - 5, top = lowest + range + 40;
  const float far = ground.size() / 2 - kInset;
  Json border = SceneJson::Object("Border", {0, 0, 0});
  for (int side = 0; side < 4; ++side) {
    // Sides 0 to 3 come out as -z, -x, +z and +x, one wall for each edge.
    const float sign = side < 2 ? -1.0f : 1.0f;
    const bool alongX = side % 2 == 0;  // a wall running along x stands at the far z
    const Vector3 at = alongX ? Vector3(0, (bottom + top) / 2, sign * far)
                              : Vector3(sign * far, (bottom + top) / 2, 0);
    // Each wall is as long as the whole ground though it stands 4 inside the edge, so the walls
    // cross at the corners and leave no gap.
    const Vector3 size = alongX ? Vector3(ground.size(), top - bottom, kThick)
                                : Vector3(kThick, top - bottom, ground.size());
    Json wall = SceneJson::Object("Wall", at);
    SceneJson::AddComponent(wall, "BoxCollider",
                            {{"size", SceneJson::Vec(size)}, {"material", "Ground"}});
    SceneJson::AddChild(border, std::move(wall));
  }
  return border;
}

// The turn goes on the anchor and the parent stays unrotated. The id must remain the one
// LevelInfoFields refers to.
Json EndCamera(const Vector3& eye, const Vector3& target) {
  const Vector3 d = target - eye;
  Json endOfCam = SceneJson::Object("EndOfCam", eye);
  SceneJson::SetId(endOfCam, "endOfCam");
  SceneJson::SetInactive(endOfCam);
  SceneJson::AddChild(endOfCam,
                      SceneJson::Object("CameraAnchor", {0, 0, 0}, {PitchOf(d), HeadingOf(d), 0}));
  return endOfCam;
}

void ScatterProps(int count, float half, const std::string& mainProp, LevelRandom& random,
                  const std::function<bool(float, float)>& allowed,
                  const std::function<float(float, float)>& groundAt, Json& parent) {
  static const char* const kOthers[] = {"tree", "pine", "rock"};
  // A few tries per prop: where the course is, nothing grows.
  for (int i = 0, tries = 0; i < count && tries < count * 8; ++tries) {
    // All five numbers are drawn before the place is tested, so a refused try uses up as many as
    // an accepted one. Changing the order or number of draws changes what every seed builds.
    const float x = random.Range(-half, half), z = random.Range(-half, half);
    const float heading = random.Range(0, 360), scale = random.Range(0.8f, 1.35f);
    const int pick = random.Index(10);
    if (!allowed(x, z)) continue;
    // Picks 0 to 5 give the main prop; 6 and 9 give a tree, 7 a pine and 8 a rock. That is six in
    // ten, then two, one and one.
    std::string type = pick < 6 ? mainProp : kOthers[pick % 3];
    if (mainProp == "snowPine" && type != "rock") type = mainProp;  // nothing leafy in the snow
    // Sunk by 0.1 so that the base does not show a gap on sloping ground.
    SceneJson::AddChild(parent, PropObject(type, {x, groundAt(x, z) - 0.1f, z}, heading, scale));
    ++i;
  }
}

// A parent counts as one besides its children, so a tree is 3 objects and a fence 8.
int CountObjects(const Json& objects) {
  int n = 0;
  for (const Json& o : objects) {
    ++n;
    if (o.contains("children")) n += CountObjects(o["children"]);
  }
  return n;
}

}  // namespace spokes
