// Scenes and templates made by a generator instead of read from files: asked for only when no
// file exists, loaded like files (in the background too), and their failures reported with what
// they were made from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/GeneratedContent.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/levels/LevelRecipes.h"
#include "tests/support/TempContent.h"

using namespace spokes;
using ::testing::HasSubstr;

namespace {

// The name is pasted in unescaped, so it must hold no quote or backslash.
std::string OneObject(const std::string& name) {
  return R"({"objects": [{"name": ")" + name + R"("}]})";
}

// Makes scene and template "Made" and fails "Broken"; counts what it was asked to make.
class MadeContent : public ::testing::Test {
 protected:
  // The first function only says whether a name can be made; the second makes the document, or
  // returns nullopt with the reason in `error`.
  MadeContent() {
    Content::SetGenerator(
        {[](Content::DocumentKind, const std::string& name) {
           return name == "Made" || name == "Broken";
         },
         [this](Content::DocumentKind kind, const std::string& name,
                std::string& error) -> std::optional<Content::GeneratedDocument> {
           // Counted before the name is looked at, so a failed attempt counts too.
           ++made;
           if (name == "Broken") {
             error = "recipes/Broken: piece 2 (gap): \"length\" is missing";
             return std::nullopt;
           }
           // The scene and the template share one name, so the object inside is named by kind to
           // show which of them was asked for.
           return Content::GeneratedDocument{
               "recipes/Made",
               OneObject(kind == Content::DocumentKind::Scene ? "MadeScene" : "MadeTemplate")};
         }});
  }
  // The generator outlives the test and holds a pointer to this fixture, so it is replaced before
  // `made` is destroyed.
  ~MadeContent() override { RegisterLevelRecipes(); }  // the game's own generator again

  test::TempContent content;
  Engine engine;
  // Atomic because a background load runs the generator on another thread.
  std::atomic<int> made{0};
};

}  // namespace

TEST_F(MadeContent, ANameWithNoFileIsMadeByTheGenerator) {
  EXPECT_TRUE(SceneManager::SceneExists("Made"));
  ASSERT_TRUE(SceneManager::LoadScene("Made"));
  EXPECT_NE(GameObject::Find("MadeScene"), nullptr);
  GameObject* t = Resources::Load("Made");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name, "MadeTemplate");
  EXPECT_FALSE(SceneManager::SceneExists("Other"));
}

TEST_F(MadeContent, AFileOfTheSameNameWins) {
  content.Scene("Made", OneObject("FromFile"));
  content.Template("Made", OneObject("TemplateFromFile"));
  ASSERT_TRUE(SceneManager::LoadScene("Made"));
  EXPECT_NE(GameObject::Find("FromFile"), nullptr);
  EXPECT_EQ(Resources::Load("Made")->name, "TemplateFromFile");
  // Zero covers both loads above: neither the scene nor the template got as far as being made.
  EXPECT_EQ(made, 0);
}

TEST_F(MadeContent, ABackgroundLoadMakesTheSceneOffTheMainThread) {
  // Makes the frame wait for the parse, so the single Frame below is enough however slow the
  // parsing thread is.
  engine.AddSystem(std::make_unique<SceneLoadSystem>())->waitForParsing = true;
  auto op = SceneManager::LoadSceneAsync("Made", LoadSceneMode::Additive);
  ASSERT_NE(op, nullptr);
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(op->isDone());
  // A failed load also ends as done, so isDone alone would not show success.
  EXPECT_FALSE(op->failed());
  EXPECT_NE(GameObject::Find("MadeScene"), nullptr);
}

TEST_F(MadeContent, WhatCannotBeMadeIsReportedWithWhatItWasMadeFrom) {
  LogCapture log(LogLevel::Error);
  EXPECT_FALSE(SceneManager::LoadScene("Broken"));
  // This is the text the generator put in `error`, carried through to the caller.
  EXPECT_THAT(SceneManager::LastError(), HasSubstr("recipes/Broken: piece 2 (gap)"));
  EXPECT_EQ(Resources::Load("Broken"), nullptr);
  EXPECT_THAT(Resources::LastError(), HasSubstr("recipes/Broken: piece 2 (gap)"));
  EXPECT_FALSE(log.entries().empty());
}

TEST_F(MadeContent, WithoutAGeneratorOnlyFilesExist) {
  Content::SetGenerator({});
  EXPECT_FALSE(SceneManager::SceneExists("Made"));
  LogCapture log(LogLevel::Error);
  EXPECT_EQ(Resources::Load("Made"), nullptr);
  EXPECT_THAT(Resources::LastError(), HasSubstr("no template 'Made'"));
}
