/*
 * Chooses the save folder, then makes sure it exists as a directory; the choice takes its
 * environment values as arguments, so it can be tried with any values.
 */
#include "engine/prefs/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace spokes {

namespace fs = std::filesystem;

std::optional<fs::path> ResolveDataFolder(const std::optional<fs::path>& override,
                                          const char* xdgDataHome, const char* home) {
  // A relative override is taken from the current directory: "saves" given in /tmp becomes
  // /tmp/saves. An empty one counts as not given.
  if (override && !override->empty()) return fs::absolute(*override).lexically_normal();
  // An empty string is not an absolute path, so an empty variable falls through just as an unset
  // one does.
  if (xdgDataHome != nullptr && fs::path(xdgDataHome).is_absolute()) {
    return (fs::path(xdgDataHome) / "spokes").lexically_normal();
  }
  if (home != nullptr && fs::path(home).is_absolute()) {
    return (fs::path(home) / ".local" / "share" / "spokes").lexically_normal();
  }
  return std::nullopt;
}

fs::path DataFolder(const std::optional<fs::path>& override) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    // pw_dir points into storage that a later getpwuid call may overwrite, so it is used at once
    // and not kept.
    if (const passwd* user = getpwuid(getuid())) home = user->pw_dir;
  }
  std::optional<fs::path> folder = ResolveDataFolder(override, std::getenv("XDG_DATA_HOME"), home);
  if (!folder) {
    throw std::runtime_error(
        "Cannot find a folder for saved games: neither XDG_DATA_HOME nor HOME is an absolute path; "
        "pass --data-dir");
  }
  std::error_code error;
  fs::create_directories(*folder, error);
  if (error || !fs::is_directory(*folder)) {
    throw std::runtime_error("Cannot create the folder for saved games " + folder->string() + ": " +
                             (error ? error.message() : std::string("not a folder")));
  }
  return *folder;
}

}  // namespace spokes
