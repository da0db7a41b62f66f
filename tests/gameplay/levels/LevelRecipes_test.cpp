// Levels reach the game by name from the content folder in use: an off-road recipe is a scene,
// a course a template under "Levels/"; a bad recipe fails its load with the recipe, the piece and
// the field named, and the game goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/levels/LevelRecipes.h"
#include "tests/support/TempContent.h"

using namespace spokes;
using ::testing::HasSubstr;

namespace {

constexpr const char* kCourse = R"({"kind": "stunt", "levelTime": 45, "pieces": [
  {"type": "straight", "length": 10}, {"type": "finish"}]})";
constexpr const char* kTrack = R"({"kind": "offroad", "levelTime": 300,
  "terrain": {"size": 240, "resolution": 49},
  "track": {"points": [[0, -70], [70, 0], [0, 70], [-70, 0]]}})";

}  // namespace

TEST(LevelRecipes, RecipesInTheContentFolderInUseAreItsLevels) {
  test::TempContent content;  // as --content DIR does
  for (const char* shared : {"materials", "meshes"})
    std::filesystem::create_directory_symlink(
        std::filesystem::path(SPOKES_SOURCE_DIR) / "content" / shared, content.root() / shared);
  content.Write("levels/Stunt7.json", kCourse);
  content.Write("levels/Level7.json", kTrack);
  Engine engine;
  engine.AddSystem(std::make_unique<PhysicsSystem>());
  GameObject* course = Resources::Load("Levels/Stunt7");
  ASSERT_NE(course, nullptr);
  ASSERT_NE(course->GetComponent<LevelInfo>(), nullptr);
  EXPECT_EQ(course->GetComponent<LevelInfo>()->levelTime, 45);
  EXPECT_TRUE(SceneManager::SceneExists("Level7"));
  EXPECT_FALSE(SceneManager::SceneExists("Stunt7"));
  EXPECT_FALSE(
      SceneManager::SceneExists("Level1"));  // the source tree's levels are not this folder's
  ASSERT_TRUE(SceneManager::LoadScene("Level7", LoadSceneMode::Additive));
  EXPECT_NE(FindObjectOfType<LevelInfo>(), nullptr);
}

TEST(LevelRecipes, ABadRecipeFailsItsLoadNamingThePieceAndTheField) {
  test::TempContent content;
  content.Write("levels/Stunt8.json", R"({"kind": "stunt", "levelTime": 45, "pieces": [
    {"type": "straight", "length": 10}, {"type": "gap", "lenght": 4}, {"type": "finish"}]})");
  content.Write("levels/Level8.json", R"({"kind": "offroad", "levelTime": 300, "track": {}})");
  Engine engine;
  LogCapture log(LogLevel::Error);
  EXPECT_EQ(Resources::Load("Levels/Stunt8"), nullptr);
  EXPECT_THAT(Resources::LastError(),
              HasSubstr("levels/Stunt8.json: piece 1 (gap): \"length\" is missing"));
  EXPECT_THAT(Resources::LastError(), HasSubstr("piece 1 (gap): unknown field \"lenght\""));
  EXPECT_FALSE(SceneManager::LoadScene("Level8"));
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("levels/Level8.json: \"terrain\" is missing"));
  EXPECT_FALSE(log.entries().empty());
}
