/*
 * Turns the plain names of a recipe into looks: a theme into a set of material names, a sky into
 * the Sky and Sun objects, a prop type into a small tree of JSON scene objects. Sky and sun read
 * the same preset row, so both must be asked for with one name if fog and sunlight are to match. A
 * name that is not known falls back to a default (meadow, clear, rock) and reports nothing. Only
 * constant tables outlive a call, so the order of calls does not matter.
 */
#include "gameplay/levels/LevelLook.h"

namespace spokes {

using SceneJson::Json;

namespace {

// The table below fills these fields by position, so a field moved or added here must move in
// every row too.
struct SkyPreset {
  const char* name;
  Color ambient, fog, top, horizon, sun;
  float fogStart, fogEnd, sunIntensity;
};

// Dusty is the warm haze of the dry tracks, overcast the grey of rain, snowy the white of snow:
// the particles of the weather come with the gameplay scene, the light and fog with the level.
constexpr SkyPreset kSkies[] = {
    {"clear",
     {0.42f, 0.45f, 0.52f, 1},
     {0.77f, 0.85f, 0.93f, 1},
     {0.27f, 0.5f, 0.88f, 1},
     {0.77f, 0.85f, 0.93f, 1},
     {1, 0.95f, 0.86f, 1},
     70,
     420,
     0.8f},
    {"dusty",
     {0.5f, 0.45f, 0.4f, 1},
     {0.86f, 0.76f, 0.6f, 1},
     {0.52f, 0.6f, 0.72f, 1},
     {0.88f, 0.78f, 0.62f, 1},
     {1, 0.88f, 0.7f, 1},
     40,
     300,
     0.75f},
    {"overcast",
     {0.4f, 0.42f, 0.46f, 1},
     {0.56f, 0.59f, 0.63f, 1},
     {0.36f, 0.4f, 0.46f, 1},
     {0.6f, 0.63f, 0.67f, 1},
     {0.85f, 0.88f, 0.95f, 1},
     25,
     240,
     0.45f},
    {"snowy",
     {0.52f, 0.55f, 0.62f, 1},
     {0.86f, 0.89f, 0.93f, 1},
     {0.58f, 0.66f, 0.78f, 1},
     {0.88f, 0.9f, 0.94f, 1},
     {0.95f, 0.97f, 1, 1},
     30,
     260,
     0.55f},
};

// Compares the text of the names; an unknown or empty one gets the first row, so "clear" must stay
// first in the table.
const SkyPreset& Sky(const std::string& name) {
  for (const SkyPreset& s : kSkies)
    if (name == s.name) return s;
  return kSkies[0];
}

// One mesh of a compound prop, unrotated on its parent's axis. The height is measured from the
// parent's origin, which is the point where the prop stands.
Json Part(const char* name, float y, const char* mesh, const char* material) {
  Json o = SceneJson::Object(name, {0, y, 0});
  SceneJson::AddRenderer(o, Json{{"asset", mesh}}, material);
  return o;
}

}  // namespace

// The themes are static, so the returned reference stays valid for the rest of the program. Meadow
// is not compared by name: it is what remains when nothing else matches. The fifth string must be
// a type PropObject knows, or the prop comes out as a rock.
const LevelTheme& ThemeNamed(const std::string& theme) {
  static const LevelTheme meadow{"Plank", "Plank", "Concrete", "Dirt", "tree", "grass"};
  static const LevelTheme forest{"Plank", "Plank", "Bark", "Dirt", "pine", "grass"};
  static const LevelTheme canyon{"Concrete", "Plank", "Rock", "Dirt", "rock", "grass"};
  // White ground, a track of snow churned grey-brown by the tyres (dark enough to read against
  // the drifts from afar and through the fog), dark pines with white tops.
  static const LevelTheme snow{"Concrete", "Plank", "Concrete", "SnowTrack", "snowPine", "snow"};
  static const LevelTheme quarry{"Concrete", "Concrete", "Rock", "Dirt", "rock", "grass"};
  if (theme == "forest") return forest;
  if (theme == "canyon") return canyon;
  if (theme == "snow") return snow;
  if (theme == "quarry") return quarry;
  return meadow;
}

Json SkyObject(const std::string& name) {
  const SkyPreset& s = Sky(name);
  Json o = SceneJson::Object("Sky", {0, 0, 0});
  // The fog distances are whole numbers that a float holds exactly, so they go in without the
  // rounding that the sun's intensity gets.
  SceneJson::AddComponent(o, "RenderSettings",
                          {{"ambientLight", SceneJson::Rgba(s.ambient)},
                           {"fog", true},
                           {"fogColor", SceneJson::Rgba(s.fog)},
                           {"fogStartDistance", s.fogStart},
                           {"fogEndDistance", s.fogEnd},
                           {"skyTopColor", SceneJson::Rgba(s.top)},
                           {"skyHorizonColor", SceneJson::Rgba(s.horizon)}});
  return o;
}

// The angles are the same under every sky, so shadows fall the same way in each level; only colour
// and strength come from the preset.
Json SunObject(const std::string& name) {
  const SkyPreset& s = Sky(name);
  Json o = SceneJson::Object("Sun", {0, 30, 0}, {50, 30, 0});
  SceneJson::AddComponent(o, "Light",
                          {{"type", 1},
                           {"color", SceneJson::Rgba(s.sun)},
                           {"intensity", SceneJson::Round(s.sunIntensity)},
                           {"shadows", true}});
  return o;
}

Json PropObject(const std::string& type, const Vector3& position, float heading, float scale) {
  const float s = static_cast<float>(SceneJson::Round(scale));
  // Writes one factor for all three axes, and only when it differs from 1 after rounding, so a
  // prop of normal size carries no scale key.
  auto scaled = [&](Json o) {
    if (s != 1) o["scale"] = SceneJson::Vec({s, s, s});
    return o;
  };
  if (type == "tree") {
    Json o = scaled(SceneJson::Object("Tree", position, {0, heading, 0}));
    SceneJson::AddChild(o, Part("Trunk", 0.8f, "TreeTrunk", "Bark"));
    SceneJson::AddChild(o, Part("Crown", 3, "LeafyCrown", "Leaves"));
    return o;
  }
  // Both types give an object named "Pine" with the same three meshes; just the materials of crown
  // and top differ.
  if (type == "pine" || type == "snowPine") {
    // A pine in the snow is darker, with snow lying on its top.
    const bool snowy = type == "snowPine";
    Json o = scaled(SceneJson::Object("Pine", position, {0, heading, 0}));
    SceneJson::AddChild(o, Part("Trunk", 0.8f, "TreeTrunk", "Bark"));
    SceneJson::AddChild(o, Part("Crown", 2.6f, "PineCrown", snowy ? "PineDark" : "Pine"));
    SceneJson::AddChild(o, Part("Top", 4.3f, "PineTop", snowy ? "SnowCap" : "Pine"));
    return o;
  }
  if (type == "cone") {
    // The mesh sits on the object itself, with no child to lift it, so the object stands 0.25
    // above the given point.
    Json o = scaled(SceneJson::Object("Cone", position + Vector3(0, 0.25f, 0), {0, heading, 0}));
    SceneJson::AddRenderer(o, Json{{"asset", "TrafficCone"}}, "ConeOrange");
    return o;
  }
  if (type == "fence") {
    Json o = scaled(SceneJson::Object("Fence", position, {0, heading, 0}));
    // Five posts 2.5 apart make a fence 10 long, centred on its position and running along its own
    // z axis; the heading turns it from there.
    for (float z : {-5.0f, -2.5f, 0.0f, 2.5f, 5.0f}) {
      Json post = Part("Post", 0.5f, "FencePost", "FencePaint");
      // Part puts everything on the axis, so the position is replaced to move the post along z at
      // the same height.
      post["position"] = SceneJson::Vec({0, 0.5f, z});
      SceneJson::AddChild(o, std::move(post));
    }
    SceneJson::AddChild(o, Part("Rail", 0.45f, "FenceRail", "FencePaint"));
    SceneJson::AddChild(o, Part("Rail", 0.85f, "FenceRail", "FencePaint"));
    return o;
  }
  // Rocks are squat and uneven: stretched across, flattened up.
  Json o = SceneJson::Object("Rock", position, {0, heading, 0});
  // The three factors differ, so they are written even at scale 1. A scale of 1.2 gives 1.92, 1.08
  // and 1.56.
  o["scale"] = SceneJson::Vec({1.6f * s, 0.9f * s, 1.3f * s});
  SceneJson::AddRenderer(o, Json{{"asset", "Rock"}}, "Rock");
  return o;
}

}  // namespace spokes
