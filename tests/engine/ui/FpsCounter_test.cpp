#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/FpsCounter.h"

using namespace spokes;

TEST(FpsCounter, ShowsTheRealFrameRateAlsoWhilePaused) {
  Engine engine;
  engine.CreateScene("Hud");
  GameObject* go = GameObject::Create("Fps");
  auto* text = go->AddComponent<Text>();
  auto* fps = go->AddComponent<FpsCounter>();
  Time::SetTimeScale(0);
  engine.RunFrames(31, 1.0 / 60);  // the first frame only starts it
  EXPECT_EQ(text->text, "60 FPS");
  engine.RunFrames(20, 1.0 / 20);  // the second reading holds only 20 FPS frames
  EXPECT_EQ(text->text, "20 FPS");
  EXPECT_NEAR(fps->fps(), 20, 0.01);
}
