/*
 * Turns a parsed recipe into a scene document by building a tree of JSON objects under one root.
 * BuildLevel picks the builder by kind; the stunt and free-ride builders lay their courses first,
 * since the lake, the ground and the scenery are fitted to what the courses cover, and then hand
 * the root to Finish. Problems collect in the result's errors, and BuildLevel withdraws the
 * document if there are any at the end.
 */
#include "gameplay/levels/LevelBuilder.h"

#include <algorithm>
#include <cmath>

#include "gameplay/levels/CourseBuilder.h"
#include "gameplay/levels/LevelLimits.h"
#include "gameplay/levels/LevelLook.h"
#include "gameplay/levels/LevelParts.h"
#include "gameplay/levels/OffroadBuilder.h"
#include "gameplay/levels/PathChains.h"

namespace spokes {

using SceneJson::Json;

namespace {

// Stunt courses stand over a lake: its water is a "Fail" volume, its bed the ground.
constexpr float kLakeBed = -6.5f;
constexpr float kCourseBase = -6.0f;  // decks stand on blocks down to here
constexpr float kStartRun = 4;        // the rider starts this far into the first piece

Json Start() {
  Json start = SceneJson::Object("Start", {0, kCourseStartHeight, 0});
  SceneJson::SetId(start, "start");
  return start;
}

// Takes over the finished tree and is the last step of the stunt and free builders. The path check
// comes before anything is written to the result, so a failed check leaves ok false and the
// document empty.
void Finish(const LevelRecipe& recipe, BuiltLevel& out, Json root, const RacingLine& line) {
  Json doc = Json::object();
  doc["objects"] = Json::array({std::move(root)});
  if (!CheckPathChains(doc["objects"], recipe.source, out.errors)) return;
  out.objects = CountObjects(doc["objects"]);
  out.document = doc.dump();
  out.racingLine = line;
  out.ok = true;
}

// Needs a recipe with at least one line, because it reads the front one. The shortest first piece
// allowed is 2 * 4 = 8 m, which leaves as much deck behind the rider as ahead.
bool CheckFirstPiece(const LevelRecipe& recipe, std::vector<std::string>& errors) {
  const CourseLine& line = recipe.lines.front();
  if (line.pieces.empty()) return false;
  const CoursePiece& first = line.pieces.front();
  if (first.type != CoursePiece::Type::Straight || first.length < 2 * kStartRun) {
    errors.push_back(recipe.source + ": piece 0 (" + first.typeName +
                     "): the rider starts on the first piece; it must be a \"straight\" at least " +
                     std::to_string(static_cast<int>(2 * kStartRun)) + " m long");
    return false;
  }
  return true;
}

void BuildStunt(const LevelRecipe& recipe, BuiltLevel& out) {
  if (!CheckFirstPiece(recipe, out.errors)) return;
  const LevelTheme& theme = ThemeNamed(recipe.theme);
  CourseLine line = recipe.lines.front();
  // The rider stands at the world's origin, so the course begins 4 m behind it; the recipe's own
  // start is replaced in this copy.
  line.start = {0, 0, -kStartRun};
  CourseSettings settings;
  settings.where = recipe.source + ": ";
  settings.width = recipe.width;
  settings.base = kCourseBase;
  settings.theme = &theme;
  settings.lake = true;
  CourseBuild course;
  if (!LayCourse(line, settings, course, out.errors)) return;

  Json root = SceneJson::Object(recipe.name, {0, 0, 0});
  SceneJson::AddComponent(root, "LevelInfo", LevelInfoFields(recipe.levelTime, {}, {}));
  SceneJson::AddChild(root, Start());
  Json pieces = SceneJson::Object("Course", {0, 0, 0});
  for (Json& o : course.objects) SceneJson::AddChild(pieces, std::move(o));
  SceneJson::AddChild(root, std::move(pieces));

  // The lake under everything, and its bed: ground under the whole course.
  const Vector2 centre = (course.min + course.max) * 0.5f;
  // min and max hold x and z, so the y of centre and extent is a distance along z in the lines
  // below.
  const Vector2 extent = course.max - course.min;
  // The lake reaches 30 m past the course on each side: a course covering 40 x 100 m gets 100 x
  // 160 m of water.
  const Vector3 lake{extent.x + 60, 2, extent.y + 60};
  Json fail = SceneJson::TriggerBox("Lake", "Fail", {centre.x, kLakeBed, centre.y}, 0, lake);
  SceneJson::AddChild(fail, SceneJson::VisualBox("Water", {0, 0.45f, 0}, {0, 0, 0},
                                                 {lake.x, 0.9f, lake.z}, "Water"));
  SceneJson::AddChild(root, std::move(fail));
  const Vector3 bed{extent.x + 600, 1, extent.y + 600};
  // The bed is 1 m thick, so its middle lies half a metre under kLakeBed to bring its top to that
  // height, where the props stand.
  SceneJson::AddChild(root, SceneJson::SolidBox("Ground", {centre.x, kLakeBed - 0.5f, centre.y},
                                                {0, 0, 0}, bed, "GrassLight"));

  // Scenery on the shore, never in the water.
  Json scenery = SceneJson::Object("Scenery", {0, 0, 0});
  for (const Prop& p : recipe.props)
    SceneJson::AddChild(scenery,
                        PropObject(p.type, {p.at.x, kLakeBed, p.at.y}, p.heading, p.scale));
  // The scatter draws from the recipe's seed, so building the same recipe again places the same
  // props.
  LevelRandom random(recipe.seed);
  const float half = std::max(extent.x, extent.y) / 2 + 140;
  ScatterProps(
      recipe.scatter, half, theme.prop, random,
      [&](float x, float z) {
        // Being clear of the lake along one axis is enough. With a lake 100 m wide around x = 0, a
        // prop beyond x = 54 passes whatever its z.
        return std::abs(x - centre.x) > lake.x / 2 + 4 || std::abs(z - centre.y) > lake.z / 2 + 4;
      },
      [](float, float) { return kLakeBed; }, scenery);
  if (scenery.contains("children")) SceneJson::AddChild(root, std::move(scenery));

  RacingLine racingLine = course.line;
  // Braking is marked before the nodes are written out, so the document and the returned racing
  // line carry the same marks.
  MarkBraking(racingLine);
  Json racing = PathObject("RacingLine", "racingLine", racingLine.nodes);
  SceneJson::SetInactive(racing);
  SceneJson::AddChild(root, std::move(racing));
  SceneJson::AddChild(root, SkyObject(recipe.sky));
  SceneJson::AddChild(root, WorldBoundObject(kLakeBed - 10));
  Finish(recipe, out, std::move(root), racingLine);
}

// The order here is fixed: hills, then the lines, whose centres give the strips to carve, then the
// carving and the rim. Whatever stands on the ground comes after that, because its height is
// sampled from the finished grid.
void BuildFree(const LevelRecipe& recipe, BuiltLevel& out) {
  const LevelTheme& theme = ThemeNamed(recipe.theme);
  const TerrainRecipe terrain = recipe.terrain.value_or(TerrainRecipe{});
  GroundHeights ground(terrain.size, terrain.resolution);
  ground.AddHills(terrain, recipe.seed);

  Json root = SceneJson::Object(recipe.name, {0, 0, 0});
  SceneJson::AddComponent(root, "LevelInfo", LevelInfoFields(recipe.levelTime, {}, {}));
  SceneJson::AddChild(root, Start());

  // Lines stand on flat ground at height 0: a pad round the start and a strip under each line.
  std::vector<GroundHeights::Path> flats;
  // This path runs 28 m along z. The ground is flat up to 10 m from it, so to z = -24 and 24, and
  // the hills are untouched from 28 m away.
  flats.push_back({{{0, 0, -14}, {0, 0, 14}}, {}, false, 10, 18});
  RacingLine allLines;
  Json lines = SceneJson::Object("Lines", {0, 0, 0});
  for (size_t i = 0; i < recipe.lines.size(); ++i) {
    CourseSettings settings;
    settings.where = recipe.source + ": line " + std::to_string(i) + ", ";
    settings.prefix = "Line" + std::to_string(i) + " ";
    settings.width = recipe.width;
    settings.base = 0;
    settings.theme = &theme;
    settings.requireFinish = false;
    CourseBuild course;
    // A line that fails is skipped rather than ending the build, so one run reports the errors of
    // all the lines.
    if (!LayCourse(recipe.lines[i], settings, course, out.errors)) continue;
    for (const Vector3& p : course.centre) {
      // The margin keeps the strip and its blend on the grid. With width 6 the centre stays 26 m
      // inside the edge while the strip reaches 3 + 4 + 16 = 23 m, and its flat part ends 19 m
      // from the edge, clear of the 14 m rim.
      if (!ground.Covers(p.x, p.z, recipe.width + 20)) {
        out.errors.push_back(settings.where + "pieces: the line runs off the terrain (keep it " +
                             std::to_string(static_cast<int>(recipe.width + 20)) +
                             " m inside its edge)");
        // One message per line is enough; later points would repeat it.
        break;
      }
    }
    std::vector<Vector3> flat;
    // The deck's height is dropped: blocks carry the decks down to base 0, so the ground below
    // must be carved to 0.
    for (const Vector3& p : course.centre) flat.push_back({p.x, 0, p.z});
    flats.push_back({flat, {}, false, recipe.width / 2 + 4, 16});
    for (Json& o : course.objects) SceneJson::AddChild(lines, std::move(o));
    allLines.nodes.insert(allLines.nodes.end(), course.line.nodes.begin(), course.line.nodes.end());
  }
  // Stops before the ground is shaped if any line was refused; ok is still false at this point.
  if (!out.errors.empty()) return;
  ground.Carve(flats);
  // The rim is added after carving, since a strip carved later could flatten part of it.
  ground.RaiseRim(14, 10);
  SceneJson::AddChild(root, TerrainObject(ground, ThemeNamed(recipe.theme)));
  SceneJson::AddChild(root, BorderObject(ground));
  if (lines.contains("children")) SceneJson::AddChild(root, std::move(lines));

  // The free ride has no finish; its end view looks at the start.
  Json endPos = SceneJson::Object("EndPos", {0, kCourseStartHeight, 0});
  SceneJson::SetId(endPos, "endPos");
  SceneJson::AddChild(root, std::move(endPos));
  SceneJson::AddChild(root, EndCamera({5, 3, 7}, {0, 0.8f, 0}));

  Json scenery = SceneJson::Object("Scenery", {0, 0, 0});
  auto groundAt = [&](float x, float z) { return ground.Sample(x, z); };
  for (const Prop& p : recipe.props)
    SceneJson::AddChild(scenery, PropObject(p.type, {p.at.x, groundAt(p.at.x, p.at.y), p.at.y},
                                            p.heading, p.scale));
  LevelRandom random(recipe.seed);
  ScatterProps(
      recipe.scatter, ground.size() / 2 - 10, theme.prop, random,
      [&](float x, float z) {
        // Keeps props 6 m beyond the flat half width around each path point: for a line of width 6
        // that is 3 + 4 + 6 = 13 m.
        for (const GroundHeights::Path& f : flats)
          for (const Vector3& p : f.points)
            if (std::hypot(p.x - x, p.z - z) < f.halfWidth + 6) return false;
        return true;
      },
      groundAt, scenery);
  if (scenery.contains("children")) SceneJson::AddChild(root, std::move(scenery));

  for (size_t i = 0; i < recipe.vehicles.size(); ++i) {
    const VehicleOfferRecipe& v = recipe.vehicles[i];
    Json offer =
        SceneJson::Object("VehicleOffer" + std::to_string(i),
                          {v.at.x, groundAt(v.at.x, v.at.y) + 0.05f, v.at.y}, {0, v.heading, 0});
    SceneJson::AddComponent(offer, "VehicleOffer", {{"vehicle", {{"template", v.vehicle}}}});
    SceneJson::AddChild(root, std::move(offer));
  }

  MarkBraking(allLines);
  // With no nodes the RacingLine object is left out, and the level is still finished.
  if (!allLines.nodes.empty()) {
    Json racing = PathObject("RacingLine", "racingLine", allLines.nodes);
    SceneJson::SetInactive(racing);
    SceneJson::AddChild(root, std::move(racing));
  }
  SceneJson::AddChild(root, SkyObject(recipe.sky));
  SceneJson::AddChild(root, WorldBoundObject(-15));
  Finish(recipe, out, std::move(root), allLines);
}

}  // namespace

// Guarantees that a result with ok set has no errors and keeps within the object limit. The count
// is checked after building, because it is known only once Finish has counted the whole tree.
BuiltLevel BuildLevel(const LevelRecipe& recipe) {
  BuiltLevel out;
  out.kind = recipe.kind;
  switch (recipe.kind) {
    case RecipeKind::Stunt:
      BuildStunt(recipe, out);
      break;
    case RecipeKind::Free:
      BuildFree(recipe, out);
      break;
    case RecipeKind::Offroad:
      BuildOffroad(recipe, out);
      break;
  }
  if (out.ok && out.objects > static_cast<int>(LevelLimits::kMaxObjects)) {
    out.ok = false;
    out.document.clear();
    out.errors.push_back(recipe.source + ": builds " + std::to_string(out.objects) +
                         " objects; a level may hold " + std::to_string(LevelLimits::kMaxObjects));
  }
  // Errors outweigh a builder's success: a document made in spite of a message is cleared, so
  // callers cannot load it by mistake.
  if (!out.errors.empty()) {
    out.ok = false;
    out.document.clear();
  }
  return out;
}

// Text that does not parse returns early with the parser's messages, ok false and kind still at
// its default, Stunt, whatever the recipe asked for.
BuiltLevel BuildLevel(const std::string& recipeText, const std::string& name,
                      const std::string& source) {
  BuiltLevel out;
  std::optional<LevelRecipe> recipe = ParseLevelRecipe(recipeText, name, source, out.errors);
  if (!recipe) return out;
  return BuildLevel(*recipe);
}

}  // namespace spokes
