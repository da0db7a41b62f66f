/*
 * Runs the test ride with a windowed backend for ninety frames, saves a screenshot and judges it
 * by the share of sky, grass and red pixels in chosen boxes. The boxes are fractions of the
 * picture, so they do not depend on its size. The picture passes through a file, because it is
 * examined only after the engine and its window have gone. Where no window can be had, the test
 * skips.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/WindowedBackend.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/runtime/GameSystems.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/TestRide.h"

using namespace spokes;

namespace {

struct Rgb {
  float r, g, b;
};

// The share of pixels in a box of the picture (fractions of its size) that pass `test`.
template <class F>
float Share(const unsigned char* px, int w, int h, float x0, float y0, float x1, float y1, F test) {
  int hits = 0, all = 0;
  for (int y = int(y0 * h); y < int(y1 * h); ++y)
    for (int x = int(x0 * w); x < int(x1 * w); ++x, ++all) {
      // Four bytes a pixel, rows from the top down, so a small y is the upper part of the picture.
      const unsigned char* p = px + 4 * (y * w + x);
      hits += test(Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f}) ? 1 : 0;
    }
  // An empty box counts as 0 instead of dividing by zero.
  return all ? float(hits) / all : 0;
}

TEST(TestRidePicture, TheRideShowsSkyAboveGroundBelowAndTheBicycleInTheMiddle) {
  // The last argument 0 keeps a driver already set in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Content::SetRoot(std::filesystem::path(SPOKES_SOURCE_DIR) / "content");
  PlayerPrefs::OpenInMemory();
  const auto shot =
      std::filesystem::temp_directory_path() / ("ride-" + std::to_string(::getpid()) + ".png");
  {
    Engine engine;
    engine.AddSystem(std::make_unique<InputSystem>());
    std::string error;
    WindowOptions window;
    window.vsync = false;
    auto backend = CreateWindowedBackend(engine, window, error);
    if (!backend) {
      // The skip leaves the test at once, so the preferences are closed here as well.
      PlayerPrefs::Close();
      GTEST_SKIP() << "no window or OpenGL context here: " << error;
    }
    AddGameSystems(engine, {.waitForParsing = true});
    TestRide::bicycleOverride = 0;  // the red Roadster
    TestRide::trackOverride = "Flat";
    ASSERT_TRUE(SceneManager::LoadScene("Splash"));
    ASSERT_TRUE(SceneManager::LoadScene("TestRide"));
    engine.RunFrames(90);  // the camera has slid out behind the bicycle
    ASSERT_TRUE(backend->SaveScreenshot(shot, error)) << error;
  }
  // The overrides are static and would otherwise carry over into the next test in this process.
  TestRide::bicycleOverride = -1;
  TestRide::trackOverride.clear();
  PlayerPrefs::Close();

  int w = 0, h = 0, n = 0;
  // Asks for four channels whatever the file holds, to match the stride in Share.
  unsigned char* px = stbi_load(shot.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  std::filesystem::remove(shot);
  auto sky = [](Rgb c) { return c.b > c.r + 0.05f && c.b > c.g && c.b > 0.5f; };
  auto grass = [](Rgb c) { return c.g > c.r + 0.05f && c.g > c.b + 0.05f; };
  // Red must be 1.8 times each other channel: 0.6, 0.3, 0.3 passes, while an orange of 0.6, 0.4,
  // 0.1 does not.
  auto red = [](Rgb c) { return c.r > 0.35f && c.r > 1.8f * c.g && c.r > 1.8f * c.b; };
  // Sky: a band under the help text; ground: left of the bicycle, above the riding buttons.
  EXPECT_GT(Share(px, w, h, 0.3f, 0.08f, 0.7f, 0.2f, sky), 0.9f);
  EXPECT_GT(Share(px, w, h, 0.05f, 0.5f, 0.3f, 0.68f, grass), 0.6f);
  EXPECT_LT(Share(px, w, h, 0.3f, 0.08f, 0.7f, 0.2f, grass), 0.05f) << "no ground in the sky";
  // The bicycle's red frame, seen from behind in the middle of the picture.
  EXPECT_GT(Share(px, w, h, 0.45f, 0.4f, 0.55f, 0.75f, red), 0.01f);
  EXPECT_LT(Share(px, w, h, 0.05f, 0.5f, 0.3f, 0.68f, red), 0.01f)
      << "red only where the bicycle is";
  stbi_image_free(px);
}

}  // namespace
