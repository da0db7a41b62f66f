/*
 * Checks how the save folder is chosen and made. ResolveDataFolder is given the override and both
 * environment values as arguments, so a table can cover the choice without touching the
 * environment or the disk; DataFolder is then tested against real folders, including one that
 * cannot be created.
 */
#include "engine/prefs/DataFolder.h"

#include <stdlib.h>

#include <ostream>

#include <gtest/gtest.h>

#include "tests/engine/prefs/TempFolder.h"

namespace spokes {
namespace {

namespace fs = std::filesystem;

// One row of inputs and the folder they must give. A null string stands for an unset variable, and
// an empty `expected` means that no setting is usable.
struct FolderCase {
  const char* name;
  std::optional<fs::path> override;
  const char* xdgDataHome;
  const char* home;
  std::optional<fs::path> expected;
};

// GoogleTest finds this by argument type and shows the case name in failures instead of raw bytes.
void PrintTo(const FolderCase& c, std::ostream* out) {
  *out << c.name;
}

class DataFolderResolve : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderResolve, PicksTheFirstUsableSetting) {
  const FolderCase& c = GetParam();
  EXPECT_EQ(ResolveDataFolder(c.override, c.xdgDataHome, c.home), c.expected);
}

// The order is override, then XDG_DATA_HOME, then HOME. An override is used as it is, while the
// others get "spokes" or ".local/share/spokes" appended. Normalising turns /saves/./a/../b/ into
// /saves/b/ and keeps the trailing slash. Names become part of the test names, so they must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Settings, DataFolderResolve,
    ::testing::Values(FolderCase{"OverrideWins", fs::path("/saves/here"), "/xdg", "/home/p",
                                 fs::path("/saves/here")},
                      FolderCase{"OverrideIsNormalised", fs::path("/saves/./a/../b/"), nullptr,
                                 nullptr, fs::path("/saves/b/")},
                      FolderCase{"XdgDataHome", std::nullopt, "/xdg", "/home/p",
                                 fs::path("/xdg/spokes")},
                      FolderCase{"EmptyOverrideIsIgnored", fs::path(), "/xdg", "/home/p",
                                 fs::path("/xdg/spokes")},
                      FolderCase{"RelativeXdgIsIgnored", std::nullopt, "xdg", "/home/p",
                                 fs::path("/home/p/.local/share/spokes")},
                      FolderCase{"EmptyXdgIsIgnored", std::nullopt, "", "/home/p",
                                 fs::path("/home/p/.local/share/spokes")},
                      FolderCase{"HomeFallback", std::nullopt, nullptr, "/home/p",
                                 fs::path("/home/p/.local/share/spokes")},
                      FolderCase{"NothingUsable", std::nullopt, nullptr, "relative", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A relative path is accepted here, unlike in XDG_DATA_HOME or HOME, where it is ignored.
TEST(DataFolder, RelativeOverrideIsTakenFromTheWorkingFolder) {
  EXPECT_EQ(ResolveDataFolder(fs::path("saves"), nullptr, nullptr), fs::current_path() / "saves");
}

TEST(DataFolder, CreatesTheFolderFromTheEnvironment) {
  spokes::testing::TempFolder folder;
  setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
  const fs::path made = DataFolder();
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(made, folder / "spokes");
  EXPECT_TRUE(fs::is_directory(made));
}

TEST(DataFolder, AFolderThatCannotBeMadeThrowsNamingIt) {
  spokes::testing::TempFolder folder;
  // A regular file in the place of a parent folder makes creation fail whatever the user's
  // permissions.
  spokes::testing::WriteFile(folder / "file", "x");
  try {
    DataFolder(folder / "file" / "saves");
    // Reached only if nothing was thrown; it returns from the test.
    FAIL() << "expected an exception";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find((folder / "file" / "saves").string()),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace spokes
