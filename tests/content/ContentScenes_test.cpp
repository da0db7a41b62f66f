/*
 * Loads the game's own scene files and runs them for a few frames. LoadScene takes a file name
 * without its extension, and the content root and the preferences are process-wide, so both are
 * set before an engine is built. In both tests the engine goes out of scope before the preferences
 * are closed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Data_Container.h"
#include "core/DatabaseManager.h"
#include "core/MainThreadDispatcher.h"
#include "core/SoundManager.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"

using namespace spokes;

namespace {

std::filesystem::path ContentRoot() {
  return std::filesystem::path(SPOKES_SOURCE_DIR) / "content";
}

TEST(ContentScenes, EverySceneFileLoadsWithoutErrors) {
  Content::SetRoot(ContentRoot());
  PlayerPrefs::OpenInMemory();
  int scenes = 0;
  for (auto& entry : std::filesystem::directory_iterator(ContentRoot() / "scenes")) {
    if (entry.path().extension() != ".json") continue;
    // A new engine per file, so a service that one scene keeps alive across loads cannot stand in
    // for one that the next scene lacks.
    Engine engine;
    AddGameSystems(engine, {.waitForParsing = true});  // what the game runs scenes with
    const std::string name = entry.path().stem().string();
    EXPECT_TRUE(SceneManager::LoadScene(name)) << name << ": " << SceneManager::LastError();
    engine.RunFrames(3);
    ++scenes;
  }
  // With no .json file in the folder the loop would pass without having checked anything.
  EXPECT_GT(scenes, 0);
  PlayerPrefs::Close();
}

TEST(ContentScenes, TheFirstSceneCreatesTheLongLivedServices) {
  Content::SetRoot(ContentRoot());
  PlayerPrefs::OpenInMemory();
  {
    Engine engine;
    AddGameSystems(engine, {.waitForParsing = true});
    ASSERT_TRUE(SceneManager::LoadScene("Splash"));
    engine.RunFrames(2);
    EXPECT_TRUE(DatabaseManager::instance);
    EXPECT_NE(Data_Container::Instance(), nullptr);
    EXPECT_NE(MainThreadDispatcher::Instance(), nullptr);
    ASSERT_TRUE(SoundManager::instance);
    EXPECT_TRUE(SoundManager::instance->coinPickClip) << "generated clips are found by name";
    // Being in the persistent scene is what lets the service outlive the load of the next scene.
    EXPECT_EQ(Data_Container::Instance()->gameObject()->scene(), &engine.persistentScene());
  }
  PlayerPrefs::Close();
}

}  // namespace
