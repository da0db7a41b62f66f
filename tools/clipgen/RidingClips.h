#pragma once
// The bicycle's own sounds: looping beds that the riding-sound component fades and pitches with
// the bicycle's state (tyres on road and dirt, freewheel, pedalling, brake, wind), and the
// landing thud. Each loop ends where it begins, so it can repeat without a click.
#include <functional>
#include <map>
#include <string>

#include "tools/clipgen/Synth.h"

namespace spokes::clipgen {

// Adds the riding recipes, by asset name, to `recipes`.
void AddRidingRecipes(std::map<std::string, std::function<void(Synth&)>>& recipes);

}  // namespace spokes::clipgen
