// scripts/check-layers on small fixture trees: each broken include rule fails it and is named.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// A tree of three modules that keeps every rule: physics wraps Bullet, riding uses physics.
Files SoundTree() {
  // Bullet is included only by BulletConvert.h, and that only by a .cpp file. Rigidbody.h stays
  // free of it, so riding can include that header without reaching the library. The test file
  // includes SDL and a game source on purpose: the rules must leave tests alone.
  return {
      {"engine/core/CMakeLists.txt", "spokes_module(engine_core)\n"},
      {"engine/core/Object.h", "#pragma once\n#include <vector>\n"},
      {"engine/physics/CMakeLists.txt",
       "spokes_module(engine_physics DEPS engine_core Bullet::Bullet)\n"},
      {"engine/physics/Rigidbody.h", "#pragma once\n#include \"engine/core/Object.h\"\n"},
      {"engine/physics/BulletConvert.h", "#pragma once\n#include <btBulletDynamicsCommon.h>\n"},
      {"engine/physics/Rigidbody.cpp",
       "#include \"engine/physics/Rigidbody.h\"\n#include \"engine/physics/BulletConvert.h\"\n"},
      {"riding/CMakeLists.txt", "# the bicycle\nspokes_module(game_riding DEPS engine_physics)\n"},
      {"riding/Bicycle.cpp", "#include \"engine/physics/Rigidbody.h\"\n"},
      {"tests/riding/Bicycle_test.cpp", "#include <SDL.h>\n#include \"riding/Bicycle.cpp\"\n"},
  };
}

// Gives each test a directory of its own in the system's temporary folder and runs the real script
// on it. Process number and test name together form the directory's name, so tests running side by
// side do not overwrite each other's trees.
class CheckLayers : public ::testing::Test {
 protected:
  CheckLayers()
      : root_(fs::temp_directory_path() /
              ("spokes-layers-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {}
  ~CheckLayers() override { fs::remove_all(root_); }

  // Writes the files into a fresh tree and runs the check on it; the output in one text.
  std::pair<int, std::string> Run(const Files& files) {
    // One test calls this many times. Without the removal, a file added by an earlier case, such
    // as riding/Wheel.cpp, would stay and break the later ones.
    fs::remove_all(root_);
    for (const auto& [path, text] : files) {
      fs::create_directories((root_ / path).parent_path());
      // The stream is a temporary that closes at the end of the statement, so the text is on disk
      // before the script reads it.
      std::ofstream(root_ / path) << text;
    }
    const spokes::test::ProgramRun run = spokes::test::RunCommand(
        std::string(SPOKES_SOURCE_DIR) + "/scripts/check-layers " + root_.string());
    std::string output;
    for (const std::string& line : run.lines) output += line + "\n";
    return {run.exitCode, output};
  }

  fs::path root_;
};

// The baseline for the cases below: since the unchanged tree passes, a failure there comes from
// the case's own change.
TEST_F(CheckLayers, ASoundTreePasses) {
  const auto [exitCode, output] = Run(SoundTree());
  EXPECT_EQ(exitCode, 0) << output;
}

TEST_F(CheckLayers, EachBrokenRuleFailsAndIsNamedWithItsFileAndLine) {
  struct Case {
    const char* rule;
    Files change;  // files added to or replacing the sound tree's
    const char* says;
  };
  // Each case breaks the sound tree in one way and gives the start of the message it should cause.
  // The number after the path is the line of the offending include: 2 in the first case, where
  // <vector> comes before it. The cycle case needs only one new include, from core to physics,
  // because physics already includes core; its DEPS are changed along with it so that the include
  // is declared.
  const Case cases[] = {
      {"game code includes a wrapped library",
       {{"riding/Wheel.cpp",
         "#include <vector>\n#include <BulletDynamics/Dynamics/btRigidBody.h>\n"}},
       "riding/Wheel.cpp:2: game code includes <BulletDynamics/Dynamics/btRigidBody.h>"},
      {"game code includes SQLite",
       {{"riding/Save.cpp", "#include <sqlite3.h>\n"}},
       "riding/Save.cpp:1: game code includes <sqlite3.h>; SQLite belongs to engine/prefs"},
      {"game code reaches a library through an engine header",
       {{"riding/Wheel.cpp", "#include \"engine/physics/BulletConvert.h\"\n"}},
       "riding/Wheel.cpp:1: game code reaches <btBulletDynamicsCommon.h> (Bullet)"},
      {"a library header written with quotes",
       {{"riding/Window.cpp", "#include \"SDL.h\"\n"}},
       "riding/Window.cpp:1: game code includes <SDL.h>; SDL belongs to"},
      {"an engine module includes another module's library",
       {{"engine/core/Window.cpp", "#include <SDL.h>\n"}},
       "engine/core/Window.cpp:1: engine/core includes <SDL.h>"},
      {"the engine includes game code",
       {{"engine/physics/Rigidbody.cpp", "#include \"riding/Bicycle.cpp\"\n"}},
       "engine/physics/Rigidbody.cpp:1: engine code includes game code \"riding/Bicycle.cpp\""},
      {"engine modules in a cycle",
       {{"engine/core/CMakeLists.txt", "spokes_module(engine_core DEPS engine_physics)\n"},
        {"engine/core/Object.cpp", "#include \"engine/physics/Rigidbody.h\"\n"}},
       "engine modules include each other in a cycle: engine/core -> engine/physics"},
      {"a module includes one its DEPS do not name",
       {{"riding/Bicycle.cpp", "#include \"engine/core/Object.h\"\n"}},
       "riding/Bicycle.cpp:1: includes \"engine/core/Object.h\" of engine_core, which the DEPS of "
       "game_riding"},
      {"DEPS name a module that is not included",
       {{"riding/CMakeLists.txt", "spokes_module(game_riding DEPS engine_physics engine_core)\n"}},
       "game_riding names engine_core in its DEPS but includes none of its headers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // A new copy for every case, so changes do not pile up.
    Files files = SoundTree();
    // Assigning by path replaces a file the tree already has and adds one it lacks.
    for (const auto& [path, text] : c.change) files[path] = text;
    const auto [exitCode, output] = Run(files);
    // Exactly 1, not merely nonzero: a shell that cannot find the script returns 127, which must
    // not pass for a broken rule.
    EXPECT_EQ(exitCode, 1) << output;
    // Only this text has to appear, so further findings from the same change do no harm.
    EXPECT_THAT(output, ::testing::HasSubstr(c.says));
  }
}

}  // namespace
