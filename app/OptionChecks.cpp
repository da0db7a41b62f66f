/*
 * Checks option values before a ride starts. The two validators plug into the CLI11 parser and
 * judge the text alone, while the two choice functions look for the track, bicycle or level in the
 * content and return a message, or nothing when the choice can be used. They read the current
 * content root, so a caller sets that first.
 */
#include "app/OptionChecks.h"

#include <cmath>
#include <filesystem>

#include "engine/scene/Content.h"
#include "engine/scene/GeneratedContent.h"
#include "engine/scene/SafeName.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/GameRules.h"
#include "riding/RideSimulation.h"

namespace spokes {

const CLI::Validator& FiniteNumber() {
  static const CLI::Validator validator(
      [](std::string& text) -> std::string {
        double value = 0;
        if (!CLI::detail::lexical_cast(text, value)) return "not a number: " + text;
        // "nan" and "inf" convert as numbers, so they get past the line above and are refused
        // here.
        if (!std::isfinite(value)) return "must be a finite number, not " + text;
        return {};
      },
      "FINITE");
  return validator;
}

// Callers read an empty string as "not given", so an option written with an empty value is refused
// instead of being quietly ignored.
const CLI::Validator& NonEmpty() {
  static const CLI::Validator validator(
      [](std::string& text) -> std::string { return text.empty() ? "must not be empty" : ""; },
      "TEXT");
  return validator;
}

std::optional<std::string> RideChoiceError(int bicycle, const std::string& track) {
  // The ride takes a scene name ("TrackRamp") or a track name as the ride report spells it
  // ("Ramp").
  if (!track.empty() && !SceneManager::SceneExists(track) &&
      !SceneManager::SceneExists("Track" + track))
    return "--track: no track named '" + track + "' (looked in " +
           (Content::Root() / "scenes").string() + ")";
  // A negative number means no bicycle was named and passes, as an empty track does above.
  if (bicycle >= 0) {
    const std::string path = BicycleTemplatePath(bicycle);
    std::error_code ec;
    if (!IsSafeContentName(path) ||
        !std::filesystem::is_regular_file(Content::TemplatePath(path), ec))
      return "--bicycle: no bicycle " + std::to_string(bicycle) + " (looked for " +
             Content::TemplatePath(path).string() + ")";
  }
  return std::nullopt;
}

std::optional<std::string> LevelChoiceError(GameMode mode, int level) {
  Content::DocumentKind kind = Content::DocumentKind::Template;
  std::string name;
  switch (mode) {
    case GameMode::Free:
      // No level document is looked up for this mode, so any number passes.
      return std::nullopt;
    case GameMode::Stunts:
      if (level < 0 || level >= GameRules::kStuntLevels) return "--level: stunt levels are 0 to 24";
      name = "Levels/Stunt" + std::to_string(level);
      break;
    case GameMode::Offroad:
    case GameMode::OffroadRacing:
      // Off-road levels count from 1, so the upper bound is included, unlike the stunts, which
      // count from 0. Off-road level 3 is the scene "Level3"; stunt level 3 is the template
      // "Levels/Stunt3".
      if (level < 1 || level > GameRules::kOffroadLevels)
        return "--level: off-road levels are 1 to 15";
      kind = Content::DocumentKind::Scene;
      name = "Level" + std::to_string(level);
      break;
  }
  std::string source, error;
  // Reading the document shows that it is really there; the text itself is dropped.
  if (!Content::ReadDocument(kind, name, source, error))
    return "--level: level " + std::to_string(level) + " of " + GameRules::ModeName(mode) +
           " is not there (" + error + ")";
  return std::nullopt;
}

}  // namespace spokes
