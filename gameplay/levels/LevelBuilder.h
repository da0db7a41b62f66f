#pragma once
// The level builder: a plain function from a level recipe (content/levels/NAME.json) to the
// scene document the game loads, with no window and no clock. A stunt course and the free-ride
// world become templates (one root object carrying LevelInfo, instantiated into the gameplay
// scene); an off-road track becomes a scene ("Level<N>", added to the gameplay scene) with
// LevelInfo, TrackInfo and OnEnvironmentLoadedCallBack. The same recipe always gives the same
// bytes. A bad recipe is refused with messages naming the recipe, the piece and the field.
#include <string>
#include <vector>

#include "gameplay/levels/LevelRecipe.h"
#include "gameplay/levels/RacingLine.h"

namespace spokes {

// Stunt courses and the free ride start here, facing +z: the gameplay scene's levelsModePos and
// freeModePos stand on this point.
inline constexpr float kCourseStartHeight = 0.02f;  // above the deck at the world's origin

struct BuiltLevel {
  bool ok = false;
  RecipeKind kind = RecipeKind::Stunt;
  std::string document;             // the scene or template, as JSON text
  RacingLine racingLine;            // also in the document, as the nodes of "RacingLine"
  std::vector<std::string> errors;  // why it was refused
  int objects = 0;                  // objects in the document, children included
};

// Builds recipe `name` from its text; `source` names it in messages (its file).
BuiltLevel BuildLevel(const std::string& recipeText, const std::string& name,
                      const std::string& source);
BuiltLevel BuildLevel(const LevelRecipe& recipe);

}  // namespace spokes
