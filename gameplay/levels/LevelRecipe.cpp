/*
 * Reads the JSON text of a level recipe into a LevelRecipe, checking every value against
 * LevelLimits or a range given on the spot. Size and nesting are tested before the parser runs;
 * then each JSON object gets a RecipeReader of its own, and all readers add to one error list.
 * Reading goes on after a bad value, so one pass can report many mistakes, and ParseLevelRecipe
 * refuses the recipe at the end if the list has grown. RecipeKindOf is the quick way in: it looks
 * at the kind alone and reports no errors.
 */
#include "gameplay/levels/LevelRecipe.h"

#include <nlohmann/json.hpp>

#include "gameplay/levels/LevelLimits.h"
#include "gameplay/levels/RecipeReader.h"

namespace spokes {

using nlohmann::json;
using Type = CoursePiece::Type;

namespace {

// Nesting is checked before the parser sees the text: it recurses once per level.
bool NestingWithin(const std::string& text, int limit) {
  // Counts both sorts of bracket alike and does not check that they match, which is left to the
  // parser. Brackets inside strings are text and do not count.
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    // A quote after a backslash does not end the string, and a second backslash uses up the first.
    // Without this, a bracket in a name could be counted, or a real one missed.
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Stops at the first bracket too many: with a limit of 12, the thirteenth one open at once.
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      // Stray closing brackets can take this below zero, but the parser gives up at the first of
      // them and never reaches what follows.
      --depth;
    }
  }
  return true;
}

struct PieceKind {
  const char* name;
  Type type;
};
// The names are matched exactly. A new kind also needs its name in the list of choices in
// ReadPiece and a case in the switch there.
constexpr PieceKind kPieceKinds[] = {{"straight", Type::Straight},
                                     {"ramp", Type::Ramp},
                                     {"kicker", Type::Kicker},
                                     {"gap", Type::Gap},
                                     {"beam", Type::Beam},
                                     {"drop", Type::Drop},
                                     {"quarterPipe", Type::QuarterPipe},
                                     {"wallRide", Type::WallRide},
                                     {"turn", Type::Turn},
                                     {"finish", Type::Finish}};

// The empty default stands for a hazard that was not given, which is different from "none": over a
// gap in a stunt level, leaving it out means water, while "none" means nothing at all.
CoursePiece::Hazard ReadHazard(RecipeReader& r, CoursePiece::Hazard fallback) {
  std::string h = r.Choice("hazard", "", {"none", "water", "spikes"});
  if (h == "water") return CoursePiece::Hazard::Water;
  if (h == "spikes") return CoursePiece::Hazard::Spikes;
  if (h == "none") return CoursePiece::Hazard::None;
  return fallback;
}

// Returns a piece even when the JSON is wrong, so that the caller can go on to the next one and
// report its mistakes as well.
CoursePiece ReadPiece(const json& j, const std::string& where, RecipeKind kind,
                      std::vector<std::string>& errors) {
  CoursePiece p;
  if (!j.is_object()) {
    errors.push_back(where + ": must be a JSON object");
    return p;
  }
  // Read by hand because the reader's label includes it, as in "piece 3 (ramp)". The key is tested
  // first: indexing a const object with a missing key is undefined.
  const json* typeValue = j.contains("type") && j["type"].is_string() ? &j["type"] : nullptr;
  p.typeName = typeValue ? typeValue->get<std::string>() : "?";
  RecipeReader reader(j, where + " (" + p.typeName + ")", errors);
  bool known = false;
  for (const PieceKind& k : kPieceKinds) {
    if (p.typeName == k.name) {
      p.type = k.type;
      known = true;
    }
  }
  reader.Choice("type", "",
                {"straight", "ramp", "kicker", "gap", "beam", "drop", "quarterPipe", "wallRide",
                 "turn", "finish"});
  // Which fields a piece takes depends on its type, so with an unknown one there is nothing more
  // to check.
  if (!known) return p;
  // What lies under a gap or beam that names no hazard.
  const CoursePiece::Hazard below =
      kind == RecipeKind::Stunt ? CoursePiece::Hazard::Water : CoursePiece::Hazard::None;
  using namespace LevelLimits;
  switch (p.type) {
    case Type::Straight:
      p.length = reader.RequiredNumber("length", 1, kMaxPieceLength);
      break;
    case Type::Ramp:
      p.length = reader.RequiredNumber("length", 2, 100);
      p.rise = reader.RequiredNumber("rise", -30, 30);
      // Holds for climbs and descents alike: over a length of 10, a rise of 6 or -6 passes and 7.5
      // does not.
      if (std::abs(p.rise) > p.length * 0.7f)
        reader.Fail("rise", "is too steep for its length (at most 0.7 of it)");
      break;
    case Type::Kicker:
      p.length = reader.Number("length", 3, 1, 10);
      p.angle = reader.RequiredNumber("angle", 5, 45);
      break;
    case Type::Gap:
      p.length = reader.RequiredNumber("length", 0.5f, 40);
      // The recipe calls this "drop", but it is kept in `height`, the field that drops and wall
      // rides use too.
      p.height = reader.Number("drop", 0, -10, 20);
      p.hazard = ReadHazard(reader, below);
      break;
    case Type::Beam:
      p.length = reader.RequiredNumber("length", 2, 100);
      p.width = reader.Number("width", 0.8f, 0.3f, 3);
      p.hazard = ReadHazard(reader, below);
      break;
    case Type::Drop:
      p.height = reader.RequiredNumber("height", 0.3f, 15);
      p.length = reader.Number("length", 4, 1, 50);
      break;
    case Type::QuarterPipe:
      p.radius = reader.RequiredNumber("radius", 2, 20);
      p.angle = reader.Number("angle", 45, 10, 80);
      break;
    case Type::WallRide:
      p.length = reader.RequiredNumber("length", 4, 60);
      p.height = reader.Number("height", 3, 1, 8);
      // Kept in `angle`, although the recipe's word is "tilt".
      p.angle = reader.Number("tilt", 60, 30, 85);
      p.leftSide = reader.Choice("side", "left", {"left", "right"}) == "left";
      break;
    case Type::Turn:
      p.angle = reader.RequiredNumber("angle", -180, 180);
      p.radius = reader.RequiredNumber("radius", 5, 150);
      if (p.angle == 0) reader.Fail("angle", "must not be 0 (a straight piece goes straight)");
      // A turn is given by angle and radius, so its length is worked out as the arc: 90 degrees at
      // radius 20 is about 31.4. The sign of the angle is only the direction, so it is taken off.
      p.length = std::abs(p.angle) * 3.14159265f / 180.0f * p.radius;
      break;
    case Type::Finish:
      p.length = reader.Number("length", 12, 8, 50);
      break;
  }
  // A beam has read its own, narrower width above, and reading it again here would apply the wrong
  // range. The default 0 lies outside 2 to 40, so it marks a width that was not given.
  if (p.type != Type::Beam) p.width = reader.Number("width", 0, 2, 40);
  p.coins = reader.Integer("coins", 0, 0, kMaxCoinsPerPiece);
  p.coinOffset = reader.Number("coinOffset", 0, -20, 20);
  p.checkpoint = reader.Flag("checkpoint", false);
  reader.Finish();
  return p;
}

// Fills only the pieces; start and heading keep their defaults unless the caller sets them, as
// free ride does. `where` must end in its own separator, since "piece 0" is joined straight on to
// it.
CourseLine ReadLine(RecipeReader& r, const std::string& where, RecipeKind kind,
                    std::vector<std::string>& errors) {
  CourseLine line;
  const json* pieces = r.Array("pieces", LevelLimits::kMaxPieces, true);
  if (!pieces) return line;
  if (pieces->empty()) r.Fail("pieces", "is empty");
  for (size_t i = 0; i < pieces->size(); ++i)
    line.pieces.push_back(
        ReadPiece((*pieces)[i], where + "piece " + std::to_string(i), kind, errors));
  return line;
}

// The defaults are the ones TerrainRecipe starts with, so they are changed there and not here.
TerrainRecipe ReadTerrain(const json& j, const std::string& where,
                          std::vector<std::string>& errors) {
  RecipeReader r(j, where, errors);
  TerrainRecipe t;
  t.size = r.Number("size", t.size, 100, LevelLimits::kMaxTerrainSize);
  t.resolution = r.Integer("resolution", t.resolution, 17, LevelLimits::kMaxTerrainResolution);
  t.height = r.Number("height", t.height, 0, 60);
  t.featureSize = r.Number("featureSize", t.featureSize, 10, 500);
  t.octaves = r.Integer("octaves", t.octaves, 1, 6);
  r.Finish();
  return t;
}

// The lap is closed, so 1 would be the same place as 0 and is left out of the range.
std::vector<float> ReadFractions(RecipeReader& r, const char* key, size_t maxCount) {
  std::vector<float> out;
  const json* list = r.Array(key, maxCount, false);
  if (!list) return out;
  for (const json& v : *list) {
    // The type is tested first because get<double> throws on anything that is not a number. One
    // bad entry drops the whole list and ends the loop, so a list gives one such error at most.
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() >= 1) {
      r.Fail(key, "must list fractions of the lap from 0 up to (not including) 1");
      return {};
    }
    out.push_back(v.get<float>());
  }
  return out;
}

// Serves mud, jumps and crowds: `key` is both the name of the list and the choice of which further
// fields are read. Fields of the other sorts keep their defaults.
std::vector<TrackPlacement> ReadPlacements(RecipeReader& r, const char* key,
                                           const std::string& where,
                                           std::vector<std::string>& errors) {
  std::vector<TrackPlacement> out;
  const json* list = r.Array(key, LevelLimits::kMaxPlacements, false);
  if (!list) return out;
  for (size_t i = 0; i < list->size(); ++i) {
    RecipeReader p((*list)[i], where + key + " " + std::to_string(i), errors);
    TrackPlacement t;
    // A fraction of the lap, held just below 1, where the lap starts again.
    t.at = p.RequiredNumber("at", 0, 0.9999f);
    const std::string k = key;
    if (k == "mud") t.length = p.Number("length", 15, 2, 60);
    if (k == "jumps") {
      t.length = p.Number("length", 10, 3, 30);
      t.height = p.Number("height", 1, 0.2f, 4);
    }
    if (k == "crowds") {
      t.count = p.Integer("count", 10, 1, LevelLimits::kMaxCrowd);
      t.leftSide = p.Choice("side", "left", {"left", "right"}) == "left";
    }
    p.Finish();
    out.push_back(t);
  }
  return out;
}

TrackRecipe ReadTrack(const json& j, const std::string& where, std::vector<std::string>& errors) {
  RecipeReader r(j, where, errors);
  TrackRecipe t;
  t.width = r.Number("width", t.width, 4, 20);
  t.bank = r.Number("bank", t.bank, 0, 1);
  t.blend = r.Number("blend", t.blend, 2, 40);
  if (const json* points = r.Array("points", LevelLimits::kMaxTrackPoints, true)) {
    // Reading goes on after this, so that a bad point in a short list is reported too.
    if (points->size() < 4) r.Fail("points", "needs at least 4 points for a closed track");
    for (const json& p : *points) {
      // The order matters: the shape is tested before the elements are indexed, and their type
      // before they are read as numbers.
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
          std::abs(p[0].get<double>()) > LevelLimits::kMaxTerrainSize ||
          std::abs(p[1].get<double>()) > LevelLimits::kMaxTerrainSize) {
        r.Fail("points", "must list [x, z] points inside the terrain");
        // One message is enough for a list written in the wrong form throughout.
        break;
      }
      t.points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
  }
  t.lapTriggers = r.Integer("lapTriggers", t.lapTriggers, 3, LevelLimits::kMaxLapTriggers);
  t.checkpoints = ReadFractions(r, "checkpoints", LevelLimits::kMaxPlacements);
  t.nitro = ReadFractions(r, "nitro", LevelLimits::kMaxPlacements);
  t.mud = ReadPlacements(r, "mud", where + ": ", errors);
  t.crowds = ReadPlacements(r, "crowds", where + ": ", errors);
  t.jumps = ReadPlacements(r, "jumps", where + ": ", errors);
  if (const json* riders = r.Array("riders", LevelLimits::kMaxComputerRiders, false)) {
    for (size_t i = 0; i < riders->size(); ++i) {
      // The reader works on named fields, but riders are bare entries of an array. Each is wrapped
      // in an object with one key so that it passes through the same check as other names.
      json holder = {{"rider", (*riders)[i]}};
      RecipeReader one(holder, where + ": riders " + std::to_string(i), errors);
      t.riders.push_back(one.Name("rider", 120));
    }
  }
  r.Finish();
  return t;
}

std::vector<Prop> ReadProps(RecipeReader& r, const std::string& where,
                            std::vector<std::string>& errors) {
  std::vector<Prop> props;
  const json* list = r.Array("props", LevelLimits::kMaxProps, false);
  if (!list) return props;
  for (size_t i = 0; i < list->size(); ++i) {
    RecipeReader p((*list)[i], where + "prop " + std::to_string(i), errors);
    Prop prop;
    // "snowPine" is not offered here; it comes in through the snow theme.
    prop.type = p.RequiredChoice("type", {"tree", "pine", "rock", "cone", "fence"});
    prop.at = p.Point2("at", {0, 0}, LevelLimits::kMaxTerrainSize);
    prop.heading = p.Number("heading", 0, -360, 360);
    prop.scale = p.Number("scale", 1, 0.2f, 5);
    p.Finish();
    props.push_back(prop);
  }
  return props;
}

// Comparing the JSON value itself means that a number, null or object simply equals none of the
// names, and nothing is thrown.
std::optional<RecipeKind> KindNamed(const json& kind) {
  if (kind == "stunt") return RecipeKind::Stunt;
  if (kind == "free") return RecipeKind::Free;
  if (kind == "offroad") return RecipeKind::Offroad;
  return std::nullopt;
}

}  // namespace

std::optional<RecipeKind> RecipeKindOf(const std::string& text) {
  if (text.size() > LevelLimits::kMaxRecipeBytes || !NestingWithin(text, LevelLimits::kMaxNesting))
    return std::nullopt;
  // Parsing without exceptions gives a discarded value for bad text. That is not an object, so the
  // next test catches it along with arrays and plain values.
  const json doc = json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("kind")) return std::nullopt;
  // Nothing else is checked, so a recipe that has a kind here can still be refused by
  // ParseLevelRecipe.
  return KindNamed(doc["kind"]);
}

std::optional<LevelRecipe> ParseLevelRecipe(const std::string& text, const std::string& name,
                                            const std::string& source,
                                            std::vector<std::string>& errors) {
  // The caller's list may already hold errors from other recipes, so success is judged by growth
  // and not by emptiness.
  const size_t errorsBefore = errors.size();
  if (text.size() > LevelLimits::kMaxRecipeBytes) {
    errors.push_back(source + ": larger than " +
                     std::to_string(LevelLimits::kMaxRecipeBytes / 1024) +
                     " KB; a recipe describes a level, it does not list it");
    return std::nullopt;
  }
  if (!NestingWithin(text, LevelLimits::kMaxNesting)) {
    errors.push_back(source + ": nested more than " + std::to_string(LevelLimits::kMaxNesting) +
                     " deep");
    return std::nullopt;
  }
  json doc;
  try {
    // Unlike in RecipeKindOf, the exception is wanted here: its text says where the JSON goes
    // wrong.
    doc = json::parse(text);
  } catch (const json::exception& e) {
    errors.push_back(source + ": not valid JSON: " + e.what());
    return std::nullopt;
  }

  LevelRecipe recipe;
  recipe.name = name;
  recipe.source = source;
  RecipeReader r(doc, source, errors);
  if (!r.isObject()) return std::nullopt;
  // After a wrong kind, reading goes on as if it were a stunt. The recipe is still refused at the
  // end.
  recipe.kind =
      KindNamed(r.RequiredChoice("kind", {"stunt", "free", "offroad"})).value_or(RecipeKind::Stunt);
  recipe.levelTime = r.RequiredInteger("levelTime", 10, LevelLimits::kMaxLevelTime);
  // The upper limit fits in an int and is never negative, so the cast loses nothing.
  recipe.seed = static_cast<unsigned>(r.Integer("seed", 1, 0, 1 << 30));
  recipe.theme = r.Choice("theme", "meadow", {"meadow", "forest", "canyon", "snow", "quarry"});
  recipe.sky = r.Choice("sky", "clear", {"clear", "dusty", "overcast", "snowy"});
  recipe.width = r.Number("width", 6, 2, 40);
  recipe.scatter = r.Integer("scatter", 0, 0, LevelLimits::kMaxScatter);
  recipe.props = ReadProps(r, source + ": ", errors);
  // Only an off-road level must have a terrain; the others may leave it out.
  if (const json* t = r.Object("terrain", recipe.kind == RecipeKind::Offroad))
    recipe.terrain = ReadTerrain(*t, source + ": terrain", errors);

  if (recipe.kind == RecipeKind::Stunt) {
    // A stunt level is a single line whose pieces stand at the top of the document, so the main
    // reader is passed on.
    recipe.lines.push_back(ReadLine(r, source + ": ", recipe.kind, errors));
  } else if (recipe.kind == RecipeKind::Free) {
    if (const json* offers = r.Array("vehicles", 8, false)) {
      for (size_t i = 0; i < offers->size(); ++i) {
        RecipeReader vr((*offers)[i], source + ": vehicle " + std::to_string(i), errors);
        VehicleOfferRecipe offer;
        offer.vehicle = vr.RequiredChoice("vehicle", {"Vehicles/Quad"});
        offer.at = vr.Point2("at", {0, 0}, LevelLimits::kMaxTerrainSize);
        offer.heading = vr.Number("heading", 0, -360, 360);
        vr.Finish();
        recipe.vehicles.push_back(offer);
      }
    }
    if (const json* lines = r.Array("lines", LevelLimits::kMaxLines, false)) {
      for (size_t i = 0; i < lines->size(); ++i) {
        const std::string where = source + ": line " + std::to_string(i);
        RecipeReader lr((*lines)[i], where, errors);
        Vector2 at = lr.Point2("start", {0, 0}, LevelLimits::kMaxTerrainSize);
        CourseLine line = ReadLine(lr, where + ", ", recipe.kind, errors);
        // The recipe gives [x, z] on the plan, so the second number becomes z and the height
        // starts at 0.
        line.start = {at.x, 0, at.y};
        line.heading = lr.Number("heading", 0, -360, 360);
        lr.Finish();
        recipe.lines.push_back(std::move(line));
      }
    }
  } else {
    if (const json* t = r.Object("track", true))
      recipe.track = ReadTrack(*t, source + ": track", errors);
  }
  // Has to come before the count below, so that whatever it reports still refuses the recipe.
  r.Finish();
  if (errors.size() != errorsBefore) return std::nullopt;
  return recipe;
}

}  // namespace spokes
