#pragma once
// Checks of command-line values that CLI11's own do not make, shared by the game's options and
// `spokes ride`. Every refused value exits with code 2, naming the option.
#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "core/GameMode.h"

namespace spokes {

// A finite number. CLI11's range checks pass NaN (every comparison with it is false), and an
// infinite or NaN limit would never end a run.
const CLI::Validator& FiniteNumber();
// A non-empty text: an empty folder or scene name would otherwise quietly mean the default.
const CLI::Validator& NonEmpty();

// Why the test ride's --track or --bicycle names nothing that exists, or nullopt when both are
// fine (-1 and "" mean the ride's own choice). Looks in the content folder in use.
std::optional<std::string> RideChoiceError(int bicycle, const std::string& track);

// Why level `level` of `mode` cannot be opened (out of the mode's range, or not made yet), or
// nullopt when it can. The free ride has one world, whatever the number.
std::optional<std::string> LevelChoiceError(GameMode mode, int level);

}  // namespace spokes
