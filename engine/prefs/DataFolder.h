#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace spokes {

// The folder the game keeps its saves in: `override` (the --data-dir option) when given, else
// $XDG_DATA_HOME/spokes, else ~/.local/share/spokes. XDG_DATA_HOME counts only when it is an
// absolute path, as the XDG base directory rules say. nullopt when nothing usable is known.
// `xdgDataHome` and `home` are the environment's values (null when unset).
std::optional<std::filesystem::path> ResolveDataFolder(
    const std::optional<std::filesystem::path>& override, const char* xdgDataHome,
    const char* home);

// ResolveDataFolder with this process's environment (the password database when HOME is unset),
// creating the folder. Throws std::runtime_error naming the folder when it cannot be resolved or
// created: the game cannot keep progress without it, and the caller decides what to tell the
// player.
std::filesystem::path DataFolder(
    const std::optional<std::filesystem::path>& override = std::nullopt);

}  // namespace spokes
