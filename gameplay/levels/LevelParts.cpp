#include "gameplay/levels/LevelParts.h"

#include <cmath>

#include "gameplay/levels/LevelLook.h"

namespace spokes {

using SceneJson::Json;

SceneJson::Json LevelInfoFields(int levelTime, const std::vector<std::string>& riders,
                                const std::vector<std::string>& gridIds) {
  Json positions = Json::array();
  for (const std::string& id : gridIds) positions.push_back(SceneJson::Ref(id));
  return Json{{"levelTime", levelTime},
              {"startPos", SceneJson::Ref("start")},
              {"endPos", SceneJson::Ref("endPos")},
              {"endOfCam", SceneJson::Ref("endOfCam")},
              {"aiBicyclesNames", riders},
              {"aiBicyclesPositions", positions}};
}

void AddGate(Json& parent, float width, float height, const char* material) {
  for (float side : {-1.0f, 1.0f})
    SceneJson::AddChild(
        parent, SceneJson::VisualBox("Post", {side * (width / 2 + 0.3f), height / 2, 0}, {0, 0, 0},
                                     {0.28f, height, 0.28f}, material));
  SceneJson::AddChild(parent, SceneJson::VisualBox("Banner", {0, height, 0}, {0, 0, 0},
                                                   {width + 0.9f, 0.6f, 0.14f}, material));
}

float HeadingOf(const Vector3& d) {
  const float h = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
  return h < 0 ? h + 360 : h;
}

float PitchOf(const Vector3& d) {
  return std::atan2(-d.y, std::hypot(d.x, d.z)) * 180.0f / 3.14159265f;
}

Json PathObject(const std::string& name, const std::vector<Vector3>& points, bool closed) {
  Json path = SceneJson::Object(name, {0, 0, 0});
  for (size_t i = 0; i < points.size(); ++i) {
    const bool last = i + 1 == points.size();
    const Vector3 next =
        last ? (closed ? points.front() : points[i] + (points[i] - points[i - 1])) : points[i + 1];
    const Vector3 d = next - points[i];
    SceneJson::AddChild(
        path, SceneJson::Object(std::to_string(i + 1), points[i], {PitchOf(d), HeadingOf(d), 0}));
  }
  return path;
}

Json TerrainObject(const GroundHeights& ground, const LevelTheme& theme) {
  float minHeight = 0, range = 1;
  std::vector<float> samples = ground.Normalised(minHeight, range);
  Json heights = Json::array();
  for (float h : samples) heights.push_back(SceneJson::Round(h));
  const Json size = SceneJson::Vec({ground.size(), range, ground.size()});
  Json o = SceneJson::Object("Terrain", {ground.origin(), minHeight, ground.origin()});
  SceneJson::AddComponent(o, "TerrainCollider",
                          {{"resolution", ground.resolution()},
                           {"size", size},
                           {"heights", heights},
                           {"material", "Ground"}});
  SceneJson::AddRenderer(o,
                         Json{{"shape", "heightField"},
                              {"resolution", ground.resolution()},
                              {"size", size},
                              {"heights", heights},
                              {"palette", theme.ground}},
                         "Terrain");
  return o;
}

Json WorldBoundObject(float lowestHeight) {
  Json o = SceneJson::Object("WorldBound", {0, 0, 0});
  SceneJson::AddComponent(
      o, "WorldBound",
      {{"lowestHeight", SceneJson::Round(lowestHeight)}, {"resetPoint", SceneJson::Ref("start")}});
  return o;
}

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
    const float x = random.Range(-half, half), z = random.Range(-half, half);
    const float heading = random.Range(0, 360), scale = random.Range(0.8f, 1.35f);
    const int pick = random.Index(10);
    if (!allowed(x, z)) continue;
    std::string type = pick < 6 ? mainProp : kOthers[pick % 3];
    if (mainProp == "snowPine" && type != "rock") type = mainProp;  // nothing leafy in the snow
    SceneJson::AddChild(parent, PropObject(type, {x, groundAt(x, z) - 0.1f, z}, heading, scale));
    ++i;
  }
}

int CountObjects(const Json& objects) {
  int n = 0;
  for (const Json& o : objects) {
    ++n;
    if (o.contains("children")) n += CountObjects(o["children"]);
  }
  return n;
}

}  // namespace spokes
