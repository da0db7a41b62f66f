#pragma once
// How a level looks: the materials of its theme, the sky and sun of its weather, and the scenery
// props (trees, pines, rocks, cones, fences) built from the game's shared meshes.
#include <string>

#include "gameplay/levels/SceneJson.h"

namespace spokes {

struct LevelTheme {
  const char* deck;     // course decks and blocks
  const char* ramp;     // sloped pieces, kickers, quarter pipes
  const char* support;  // what the decks stand on
  const char* track;    // the dirt of an off-road track
  const char* prop;     // the scenery prop this theme scatters most: tree, pine, snowPine, rock
  const char* ground;   // the terrain's colours: "grass" or "snow"
};

const LevelTheme& ThemeNamed(const std::string& theme);

// The "Sky" object (RenderSettings) of a sky preset: clear, dusty, overcast, snowy.
SceneJson::Json SkyObject(const std::string& sky);
// The "Sun" (a directional light) under that sky; level scenes bring their own.
SceneJson::Json SunObject(const std::string& sky);

// A scenery prop standing on the ground at `position`.
SceneJson::Json PropObject(const std::string& type, const Vector3& position, float heading,
                           float scale);

}  // namespace spokes
