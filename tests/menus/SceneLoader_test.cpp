/*
 * Exercises a loading-screen component that brings in a scene by name, either replacing the
 * current scene or adding to it, while a bar, a fill image and a text show elapsed time against a
 * minimum wait. Most tests write scenes as JSON into temporary content, load one, step the engine
 * by a fixed frame time and look for a marker object that exists only in the target scene. Scene
 * files have to be written before the load that reads them. The later tests make loads fail and
 * follow the error text, retry, cancel and log messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "menus/SceneLoader.h"
#include "tests/support/TempContent.h"

using namespace spokes;

namespace {

// A fixed step makes frame counts repeatable: 60 frames are one second of game time, so the
// default wait of 5 seconds is about 300 frames.
constexpr double kFrame = 1.0 / 60;

// A loading panel: the loader with its bar, fill and text, as a scene configures it.
std::string Panel(const std::string& loaderFields, bool active = true) {
  // The refs "bar", "text" and "fill" have to match the ids of the children below. `loaderFields`
  // is a bare list of JSON members without a leading comma; the comma is added only when the list
  // is not empty, because a trailing one would make the JSON invalid.
  return R"({"name":"LoadingPanel","active":)" + std::string(active ? "true" : "false") +
         R"(,"components":[{"type":"SceneLoader","fields":{"loadingBar_I":{"ref":"bar"},
            "loadingValue_T":{"ref":"text"},"fillImg":{"ref":"fill"})" +
         (loaderFields.empty() ? "" : "," + loaderFields) + R"(}}],
         "children":[{"name":"Bar","id":"bar","components":[{"type":"RectTransform"},{"type":"Slider"}]},
                     {"name":"Fill","id":"fill","components":[{"type":"RectTransform"},{"type":"Image"}]},
                     {"name":"Percent","id":"text","components":[{"type":"RectTransform"},{"type":"Text"}]}]})";
}

// `objects` is the inside of a JSON array, so several objects are passed as one string with commas
// between them.
std::string Scene(const std::string& objects) {
  return R"({"objects":[)" + objects + "]}";
}

class SceneLoaderTest : public ::testing::Test {
 protected:
  SceneLoaderTest() {
    // The tests compare exact frame counts, which a parse that ended on a varying frame would
    // upset.
    engine.AddSystem(std::make_unique<SceneLoadSystem>())->waitForParsing = true;
    // Each target scene holds one object whose name appears nowhere else, so finding that object
    // proves the scene is in.
    content.Scene("Target", Scene(R"({"name":"TargetMarker"})"));
    content.Scene("Level7", Scene(R"({"name":"LevelMarker"})"));
  }

  // The scene's loader, shown or hidden.
  static SceneLoader* Loader() {
    // Gives null once no loader is left, as after a replacing load has taken the panel's scene
    // away. With several loaders it would give the first one found.
    auto all = FindObjectsOfType<SceneLoader>(true);
    return all.empty() ? nullptr : all.front();
  }
  static bool Loaded(const char* marker) { return GameObject::Find(marker) != nullptr; }
  // Frames until `marker` appears (at most `limit`); the number of frames run.
  int FramesUntil(const char* marker, int limit = 2000) {
    // The marker is looked for only after a frame has run, so the result is never 0. Running out
    // of frames gives -1, which fails both the `> 0` checks and the exact comparisons.
    for (int i = 1; i <= limit; ++i) {
      engine.Frame(kFrame);
      if (Loaded(marker)) return i;
    }
    return -1;
  }
  // The frame on which the elapsed time, summed as the loader sums it, first reaches `seconds`.
  static int FirstFrameReaching(float seconds) {
    // Adding 1/60 in float rounds at each step, so the count can differ by a frame from `seconds`
    // * 60. Repeating the same sum gives the exact frame to expect.
    float t = 0;
    int frames = 0;
    while (t < seconds) {
      t += static_cast<float>(kFrame);
      ++frames;
    }
    return frames;
  }

  // Declared before the engine so that it is destroyed after it: the content outlives everything
  // that may read from it.
  test::TempContent content;
  Engine engine;
};

// An empty `text` means that the label is not to be changed, which is different from showing an
// empty label.
struct TextCase {
  std::string_view prefix;
  float elapsed, wait;
  std::optional<std::string> text;
  float fraction;
};

// Calls the two static functions alone, with no engine. The text is elapsed over wait in whole
// percent, 2 / 5 giving 40%, and the fraction is capped at 1. With no minimum time, elapsed 0
// already counts as full, and elapsed 1 is past the minimum, so no text is given.
TEST(SceneLoaderDisplay, TextAndBarShowTimeAgainstTheMinimumAndStopPastIt) {
  const auto R = SceneLoader::kReplacingPrefix;
  const auto A = SceneLoader::kAddingPrefix;
  const TextCase cases[] = {
      {R, 0, 5, "LOADING...     0%", 0},
      {R, 2, 5, "LOADING...     40%", 0.4f},
      {A, 2, 5, "LOADING Assets...     40%", 0.4f},
      {R, 4.99f, 5, "LOADING...     99%", 0.998f},  // truncated, not rounded
      {R, 5, 5, "LOADING...     100%", 1},
      {R, 5.01f, 5, std::nullopt, 1},  // past the minimum: the text keeps its last value
      {A, 1.5f, 3, "LOADING Assets...     50%", 0.5f},
      {R, 0, 0, "LOADING...     100%", 1},  // no minimum time: full at once
      {R, 1, 0, std::nullopt, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + " t=" + std::to_string(c.elapsed) +
                 " w=" + std::to_string(c.wait));
    EXPECT_EQ(SceneLoader::ProgressText(c.prefix, c.elapsed, c.wait), c.text);
    EXPECT_NEAR(SceneLoader::ProgressFraction(c.elapsed, c.wait), c.fraction, 1e-5f);
  }
}

TEST_F(SceneLoaderTest, AQuickSceneSwitchesOnTheFirstFrameThatReachesTheMinimumTime) {
  content.Scene("Menu", Scene(Panel(R"("sceneName_s":"Target","executeInStart":true)")));
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  SceneLoader* loader = Loader();
  int frames = 0;
  float lastElapsed = 0;
  std::string lastText;
  while (!Loaded("TargetMarker") && frames < 1000) {
    // Read before the frame, not after: the frame that brings the target in removes the loader
    // with its scene, and the pointer must not be used from then on. The values kept are therefore
    // those from just before the switch.
    lastElapsed = loader->elapsedTime();
    lastText = loader->loadingValue_T->text;
    engine.Frame(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, FirstFrameReaching(5.0f));
  EXPECT_LT(lastElapsed, 5.0f);
  // One frame before the minimum the elapsed time is a little under 5; 4.98 / 5, for example, is
  // 99.6%, cut to 99. The frame that reaches 5 switches scenes, so a player does not see 100 here.
  EXPECT_EQ(lastText, "LOADING...     99%");
  EXPECT_EQ(GameObject::Find("LoadingPanel"), nullptr) << "the loader leaves with its scene";
  EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneLoaderTest, ALongerMinimumTimeHoldsTheSceneLonger) {
  content.Scene(
      "Menu", Scene(Panel(R"("sceneName_s":"Target","executeInStart":true,"waitTimeToLoad":1.5)")));
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  // 1.5 seconds is about 90 frames where the default is about 300, so a match shows that the wait
  // follows the field.
  EXPECT_EQ(FramesUntil("TargetMarker"), FirstFrameReaching(1.5f));
}

TEST_F(SceneLoaderTest, NothingAdvancesWhileTheGameIsPaused) {
  content.Scene("Menu", Scene(Panel(R"("sceneName_s":"Target","executeInStart":true)")));
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  Time::SetTimeScale(0);
  // 900 frames would be 15 seconds at normal speed, three times the minimum, yet with a time scale
  // of 0 no elapsed time builds up.
  engine.RunFrames(900);
  EXPECT_FALSE(Loaded("TargetMarker"));
  EXPECT_FLOAT_EQ(Loader()->elapsedTime(), 0);
  EXPECT_FLOAT_EQ(Loader()->loadingBar_I->value(), 0);
  EXPECT_EQ(Loader()->loadingValue_T->text, "LOADING...     0%");
  Time::SetTimeScale(1);
  // The full 5 seconds are still to run, since the paused frames added nothing.
  EXPECT_EQ(FramesUntil("TargetMarker"), FirstFrameReaching(5.0f));
}

TEST_F(SceneLoaderTest, AHeldSceneWaitsWithAFullBarUntilTapToContinue) {
  content.Scene(
      "Menu",
      Scene(Panel(
          R"("sceneName_s":"Target","executeInStart":true,"autoLoadNextSceneOnComplete":false)")));
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  // 20 seconds is four times the minimum, so only the hold can still be keeping the target out.
  engine.RunFrames(20 * 60);
  SceneLoader* loader = Loader();
  ASSERT_FALSE(Loaded("TargetMarker"));
  EXPECT_FLOAT_EQ(loader->loadingBar_I->value(), 1);
  EXPECT_FLOAT_EQ(loader->fillImg->fillAmount(), 1);
  EXPECT_FLOAT_EQ(loader->elapsedTime(), 5) << "clamped to the minimum time";
  EXPECT_EQ(loader->loadingValue_T->text, "LOADING...     99%") << "the text stops below 100";
  // The tap only lifts the hold; the switch itself comes with the next frame.
  loader->TapToContinue();
  engine.Frame(kFrame);
  EXPECT_TRUE(Loaded("TargetMarker"));
}

TEST_F(SceneLoaderTest, AnAddingLoadKeepsTheSceneAndHidesItsPanelWhenTheLevelIsIn) {
  content.Scene("GamePlay", Scene(R"({"name":"Session"},)" + Panel("", false)));
  ASSERT_TRUE(SceneManager::LoadScene("GamePlay"));
  SceneLoader* loader = Loader();
  ASSERT_NE(loader, nullptr);
  // The panel starts hidden and has no executeInStart field, so it is shown first and the load
  // comes from the explicit call alone.
  loader->gameObject()->SetActive(true);
  loader->LoadScene("Level7", LoadSceneMode::Additive);
  EXPECT_EQ(loader->sceneName_s, "Level7");
  engine.RunFrames(100);
  // 100 frames are 1.67 seconds, and 1.67 / 5 is 33.3%, cut to 33.
  EXPECT_EQ(loader->loadingValue_T->text, "LOADING Assets...     33%");
  ASSERT_GT(FramesUntil("LevelMarker"), 0);
  EXPECT_NE(GameObject::Find("Session"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // The panel may hide one frame after the level appears. `loader` is still valid here because an
  // added scene leaves the loader's own scene in place.
  engine.Frame(kFrame);
  EXPECT_FALSE(loader->gameObject()->activeSelf());
  EXPECT_FALSE(loader->isLoading());
}

TEST_F(SceneLoaderTest, ShowingALoaderAgainResetsItsDisplayButLoadsNothingMore) {
  content.Scene("GamePlay", Scene(Panel("", false)));
  ASSERT_TRUE(SceneManager::LoadScene("GamePlay"));
  SceneLoader* loader = Loader();
  loader->gameObject()->SetActive(true);
  loader->LoadScene("Level7", LoadSceneMode::Additive);
  ASSERT_GT(FramesUntil("LevelMarker"), 0);
  engine.RunFrames(2);
  ASSERT_FALSE(loader->gameObject()->activeSelf());
  loader->gameObject()->SetActive(true);
  // The reset happens during SetActive itself: no frame has run between showing the panel and
  // these checks.
  EXPECT_FLOAT_EQ(loader->elapsedTime(), 0);
  EXPECT_FLOAT_EQ(loader->loadingBar_I->value(), 0);
  EXPECT_FLOAT_EQ(loader->fillImg->fillAmount(), 0);
  // Ten seconds is twice the minimum. A second load would by then have raised the scene count to 3
  // and hidden the panel again.
  engine.RunFrames(600);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_TRUE(loader->gameObject()->activeSelf());
}

TEST_F(SceneLoaderTest, ExecuteInStartLoadsOnceInTheLoadersLifetime) {
  // The panel a caller writes sceneName_s on and shows: shown, hidden and shown again.
  content.Scene(
      "GamePlay",
      Scene(Panel(R"("executeInStart":true,"autoLoadNextSceneOnComplete":false)", false)));
  ASSERT_TRUE(SceneManager::LoadScene("GamePlay"));
  SceneLoader* loader = Loader();
  // Written while the panel is still hidden, so that the name is there when the loader starts.
  loader->sceneName_s = "Target";
  loader->gameObject()->SetActive(true);
  engine.RunFrames(120);
  EXPECT_TRUE(loader->isLoading());
  loader->gameObject()->SetActive(false);
  engine.RunFrames(10);
  // A second request during a load logs a warning, so capturing from here and finding no entries
  // shows that the second showing did not ask for another load.
  LogCapture warnings(LogLevel::Warn);
  loader->gameObject()->SetActive(true);
  EXPECT_FLOAT_EQ(loader->elapsedTime(), 0);
  // Tapping before the minimum is reached lifts the hold in advance; the scene still waits out its
  // 5 seconds.
  loader->TapToContinue();
  // The first load goes on, timed from the second showing.
  EXPECT_EQ(FramesUntil("TargetMarker"), FirstFrameReaching(5.0f));
  EXPECT_EQ(warnings.entries().size(), 0u);
}

TEST_F(SceneLoaderTest, ASecondRequestWhileLoadingIsRefused) {
  // A loader set to load at start that is also asked for an added level: only one load runs.
  content.Scene("GamePlay", Scene(Panel(R"("sceneName_s":"Target","executeInStart":true)")));
  ASSERT_TRUE(SceneManager::LoadScene("GamePlay"));
  engine.Frame(kFrame);  // Start has begun the replacing load
  LogCapture warnings(LogLevel::Warn);
  Loader()->LoadScene("Level7", LoadSceneMode::Additive);
  EXPECT_TRUE(warnings.Contains(
      "SceneLoader on 'LoadingPanel': already loading 'Target'; 'Level7' is not loaded as well"));
  ASSERT_GT(FramesUntil("TargetMarker"), 0);
  // Ten more seconds give the refused level time to turn up, had it been queued rather than
  // dropped.
  engine.RunFrames(600);
  EXPECT_FALSE(Loaded("LevelMarker"));
}

TEST_F(SceneLoaderTest, AMissingSceneIsReportedAndTheLoaderCanLoadAgain) {
  content.Scene("GamePlay", Scene(Panel("", true)));
  ASSERT_TRUE(SceneManager::LoadScene("GamePlay"));
  SceneLoader* loader = Loader();
  {
    // The braces end this capture before the good load begins, so it holds only the messages of
    // the failing one.
    LogCapture errors;
    loader->LoadScene("Level99", LoadSceneMode::Additive);
    engine.RunFrames(3);
    EXPECT_TRUE(errors.Contains("Level99"));
  }
  // The failure has to clear the loading state, or the next LoadScene would be refused as a second
  // request.
  EXPECT_FALSE(loader->isLoading());
  loader->LoadScene("Level7", LoadSceneMode::Additive);
  EXPECT_GT(FramesUntil("LevelMarker"), 0);
}

TEST_F(SceneLoaderTest, AMissingBarOrFillIsNamedAndTheLoadStillRuns) {
  // Capturing starts before the scene is loaded because the messages about unset references come
  // during LoadScene, before any frame runs.
  LogCapture errors;
  content.Scene("Menu", Scene(R"({"name":"Bare","components":[{"type":"SceneLoader","fields":{
      "sceneName_s":"Target","executeInStart":true}}]})"));
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  EXPECT_TRUE(errors.Contains("SceneLoader on 'Bare': loadingBar_I is not set"));
  EXPECT_TRUE(errors.Contains("SceneLoader on 'Bare': fillImg is not set"));
  EXPECT_EQ(FramesUntil("TargetMarker"), FirstFrameReaching(5.0f));
}

}  // namespace

namespace {

// The game's own loading panel, as the gameplay scene and the menus use it.
TEST(LoadingPanelTemplate, ACopyShownWithASceneNameLoadsItBehindAFullScreenPanel) {
  test::TempContent content;
  content.Scene("Target", R"({"objects":[{"name":"TargetMarker"}]})");
  // Copies the panel file from the source tree into the temporary content, where Resources looks
  // it up. The lambda is called on the spot, and its result is the file's text.
  content.Write("resources/UI/LoadingPanel.json", [] {
    std::ifstream in(std::filesystem::path(SPOKES_SOURCE_DIR) /
                     "content/resources/UI/LoadingPanel.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }());
  Engine engine;
  engine.AddSystem(std::make_unique<SceneLoadSystem>())->waitForParsing = true;
  engine.CreateScene("GamePlay");
  GameObject* original = Resources::Load("UI/LoadingPanel");
  ASSERT_NE(original, nullptr) << Resources::LastError();
  GameObject* panel = Instantiate(original);
  // Hidden before any frame runs, so that the scene name can be set before the copy is shown.
  panel->SetActive(false);
  auto* loader = panel->GetComponent<SceneLoader>();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->loadingBar_I && loader->fillImg && loader->loadingValue_T);
  EXPECT_FALSE(loader->executeInStart) << "the panel's user chooses how it starts";
  EXPECT_FLOAT_EQ(loader->waitTimeToLoad, 5);
  loader->sceneName_s = "Target";
  panel->SetActive(true);
  loader->LoadScene();
  // 150 frames are 2.5 of the 5 seconds, so the bar should be at 0.5. One frame moves it by about
  // 0.0033, so the tolerance of 0.01 allows about three frames either way.
  engine.RunFrames(150);
  EXPECT_FLOAT_EQ(loader->fillImg->fillAmount(), loader->loadingBar_I->value());
  EXPECT_NEAR(loader->loadingBar_I->value(), 0.5f, 0.01f);
  EXPECT_EQ(loader->loadingValue_T->text.rfind("LOADING...     ", 0), 0u);
  // This makes 310 frames, ten past the minimum. The panel goes with its scene, so `loader` is not
  // used after this.
  engine.RunFrames(160);
  EXPECT_NE(GameObject::Find("TargetMarker"), nullptr);
}

// A load that cannot succeed leaves the player a message and a way on, never a screen that waits
// for nothing: the panel names the scene and the engine's reason, and Retry loads it once it is
// there.
TEST_F(SceneLoaderTest, AFailedLoadShowsItsErrorPanelAndRetryLoadsTheSceneOnceItIsThere) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: no file at all
    const char* reason;
  };
  // The three cases are no file, JSON cut off in the middle, and valid JSON with a string where
  // "active" needs a boolean. Each reason is a fragment that has to appear in the error text, in
  // failure() and in the log.
  for (const Case& c :
       {Case{"Missing", nullptr, "no scene named 'Broken'"},
        Case{"NotJson", R"({"objects": [ {"name": )", "not valid JSON"},
        Case{"BadField", R"({"objects": [{"name": "X", "active": "yes"}]})", "active"}}) {
    SCOPED_TRACE(c.name);
    // Each round ends by writing a good Broken.json, so it is removed here to start the next one
    // without it.
    std::filesystem::remove(content.root() / "scenes/Broken.json");
    if (c.file) content.Scene("Broken", c.file);
    LogCapture errors;
    // ErrorPanel lies beside the loading panel, not inside it, and starts hidden, so it can only
    // be showing because the loader showed it.
    content.Scene("Splash", Scene(Panel(R"("sceneName_s":"Broken","executeInStart":true,
        "errorPanel":{"ref":"error"},"errorText":{"ref":"message"})") +
                                  R"(,{"name":"ErrorPanel","id":"error","active":false,
        "children":[{"name":"Message","id":"message","components":[{"type":"RectTransform"},
        {"type":"Text"}]}]})"));
    ASSERT_TRUE(SceneManager::LoadScene("Splash"));
    GameObject* panel = GameObject::Find("LoadingPanel");
    ASSERT_NE(panel, nullptr);
    engine.RunFrames(400);
    // A failed replacing load leaves the Splash scene in place, so the loader is still there to be
    // asked.
    SceneLoader* loader = Loader();
    ASSERT_NE(loader, nullptr);
    GameObject* error = GameObject::Find("ErrorPanel");
    ASSERT_NE(error, nullptr) << "the error panel is shown";
    const std::string& text = loader->errorText->text;
    EXPECT_NE(text.find("'Broken' could not be loaded"), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_NE(loader->failure().find(c.reason), std::string::npos);
    EXPECT_TRUE(errors.Contains(c.reason));

    // The good file has to be in place before Retry, which loads the same scene name again.
    content.Scene("Broken", Scene(R"({"name":"BrokenMarker"})"));
    loader->Retry();
    EXPECT_FALSE(error->activeSelf()) << "the panel goes while the load runs again";
    EXPECT_TRUE(loader->failure().empty());
    // The bound is two frames under the full wait, about 298, and a timeout fails it too because
    // it gives -1.
    EXPECT_GT(FramesUntil("BrokenMarker", 400), FirstFrameReaching(5) - 2)
        << "the retried load keeps the loading screen's minimum time";
  }
}

// A menu's loader gives up back to the screen beneath; chosen again, it tries the load again rather
// than showing a loading screen that waits for nothing.
TEST_F(SceneLoaderTest, CancelHidesAFailedLoaderAndShowingItAgainLoadsOnceMore) {
  LogCapture errors;
  content.Scene("Menu", Scene(Panel(R"("sceneName_s":"Later","executeInStart":true,
      "errorPanel":{"ref":"error"})",
                                    false) +
                              R"(,{"name":"ErrorPanel","id":"error","active":false})"));
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  GameObject* panel = Loader()->gameObject();
  panel->SetActive(true);
  // Three frames are enough for the failure to be known: it does not wait for the minimum time.
  engine.RunFrames(3);
  ASSERT_FALSE(Loader()->failure().empty());
  GameObject* error = GameObject::Find("ErrorPanel");
  ASSERT_NE(error, nullptr);

  Loader()->Cancel();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(error->activeSelf());
  content.Scene("Later", Scene(R"({"name":"LaterMarker"})"));
  // Showing the panel is all it takes to load again here, whereas a loader whose load is still
  // running starts no second one.
  panel->SetActive(true);
  EXPECT_GT(FramesUntil("LaterMarker", 400), 0);
  EXPECT_TRUE(errors.Contains("no scene named 'Later'"));
}

TEST_F(SceneLoaderTest, AFailedLoadWithNoErrorPanelSaysSoInTheLog) {
  LogCapture errors;
  content.Scene("Splash", Scene(Panel(R"("sceneName_s":"Nowhere","executeInStart":true)")));
  ASSERT_TRUE(SceneManager::LoadScene("Splash"));
  // With no error panel the log carries two messages, the engine's reason and the loader's own,
  // and the loader stays in the scene with its failure text.
  engine.RunFrames(5);
  EXPECT_TRUE(errors.Contains("no scene named 'Nowhere'"));
  EXPECT_TRUE(errors.Contains("'Nowhere' failed to load and there is no errorPanel"));
  ASSERT_NE(Loader(), nullptr);
  EXPECT_FALSE(Loader()->failure().empty());
}

}  // namespace
