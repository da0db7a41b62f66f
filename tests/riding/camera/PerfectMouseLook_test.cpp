/*
 * Drives the mouse look of a camera in a small headless engine, using pointer motion alone. The
 * fixture places the camera at pitch 10, heading 30, before adding the look component, so that
 * pose is the resting direction which the tests measure from. Drag feeds one motion per frame and
 * runs that frame, so smoothing and clamping act as they would during play.
 */
#include "riding/camera/PerfectMouseLook.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Mathf.h"

namespace spokes {
namespace {

class PerfectMouseLookTest : public ::testing::Test {
 protected:
  PerfectMouseLookTest() {
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.CreateScene("GamePlay");
    GameObject* go = GameObject::Create("Main Camera");
    go->transform()->SetEulerAngles({10, 30, 0});
    look = go->AddComponent<PerfectMouseLook>();
  }
  // Moves the pointer by (dx, dy) window pixels in each of n frames.
  void Drag(float dx, float dy, int frames) {
    for (int i = 0; i < frames; ++i) {
      Input::state().MouseMotion({0, 0}, {dx, dy});
      engine.RunFrames(1);
    }
  }
  Vector3 Euler() const { return look->transform()->localEulerAngles(); }

  Engine engine;
  PerfectMouseLook* look;
};

TEST_F(PerfectMouseLookTest, RestsOnTheStartingDirection) {
  engine.RunFrames(3);
  EXPECT_NEAR(look->targetDirection.x, 10, 1e-3f);
  EXPECT_NEAR(look->targetDirection.y, 30, 1e-3f);
  EXPECT_NEAR(Mathf::DeltaAngle(Euler().y, 30), 0, 1e-3f);
}

TEST_F(PerfectMouseLookTest, DraggingRightTurnsRightAndDraggingUpLooksUp) {
  Drag(10, 0, 5);
  EXPECT_GT(Mathf::DeltaAngle(30, Euler().y), 1.f);
  const float pitchBefore = look->transform()->forward().y;
  Drag(0, -10, 5);  // window y grows downward: this moves the pointer up
  EXPECT_GT(look->transform()->forward().y, pitchBefore);
}

TEST_F(PerfectMouseLookTest, PitchStaysWithinHalfTheClampEitherWay) {
  // A clamp of 60 leaves 30 degrees either side of the resting pitch.
  look->clampInDegrees = {360, 60};
  for (float dy : {-200.f, 200.f}) {
    // The second drag starts at the first one's limit, so it has to cross the whole 60 degree
    // range.
    Drag(0, dy, 40);
    // DeltaAngle takes care of the wrap: looking up to -20 may read as 340, and from 10 that is
    // still -30.
    const float pitch = Mathf::DeltaAngle(10, Euler().x);  // from the resting pitch
    EXPECT_LE(std::abs(pitch), 30.01f) << dy;
    EXPECT_GE(std::abs(pitch), 29.f) << dy;
  }
}

TEST_F(PerfectMouseLookTest, AutoRotateReleasesWhenThePointerStopsAndRestsThere) {
  look->autoRotate = true;
  Drag(20, 0, 5);
  EXPECT_TRUE(look->movement);
  const float heading = Euler().y;
  // The frame limit makes a look that never settles fail at the assertion below instead of
  // hanging.
  int frames = 0;
  while (look->movement && frames++ < 200) engine.RunFrames(1);
  ASSERT_FALSE(look->movement);
  EXPECT_NEAR(Mathf::DeltaAngle(look->targetDirection.y, Euler().y), 0, 1e-3f);
  EXPECT_GT(Mathf::DeltaAngle(heading, look->targetDirection.y), 0.f)
      << "the smoothing carried it a little further before it came to rest";
}

}  // namespace
}  // namespace spokes
