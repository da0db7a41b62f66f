/*
 * Runs the input through a whole engine, to check that a component's Update sees each frame's
 * input at the right time. Events go into the static Input::state(), the InputSystem added to the
 * engine starts the input's frame, and AxisReader notes what it reads in each Update.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace spokes {
namespace {

// Records what the game would see in its Update.
struct AxisReader : Behaviour {
  std::vector<float> axis;
  std::vector<bool> pressed;
  void Update() override {
    axis.push_back(Input::GetAxis("Horizontal"));
    pressed.push_back(Input::GetKeyDown(KeyCode::Escape));
  }
};

class InputInEngine : public ::testing::Test {
 protected:
  InputInEngine() {
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.CreateScene("Main");
    reader = GameObject::Create("Reader")->AddComponent<AxisReader>();
  }
  Engine engine;
  // Not owned here: the component belongs to its GameObject.
  AxisReader* reader;
};

TEST_F(InputInEngine, AxesAreSmoothedInUnscaledTimeSoTheyWorkWhilePaused) {
  Time::SetTimeScale(0);
  Input::state().KeyDown(KeyCode::RightArrow);
  // Each frame adds 3 * 0.1 = 0.3 although the time scale is 0.
  engine.RunFrames(3, 0.1);
  ASSERT_EQ(reader->axis.size(), 3u);
  EXPECT_NEAR(reader->axis[0], 0.3f, 1e-5);
  EXPECT_NEAR(reader->axis[2], 0.9f, 1e-5);
}

TEST_F(InputInEngine, AKeyPressedBetweenFramesIsDownInTheNextFrameOnly) {
  engine.RunFrames(1);
  Input::state().KeyDown(KeyCode::Escape);
  engine.RunFrames(2);
  EXPECT_EQ(reader->pressed, (std::vector<bool>{false, true, false}));
}

TEST_F(InputInEngine, ANewInputSystemStartsWithNothingHeld) {
  Input::state().KeyDown(KeyCode::Escape);
  engine.RunFrames(1);
  // The first engine still exists here. Input::state() is shared, so the Escape it left held must
  // be cleared when the second InputSystem comes in.
  Engine other;
  other.AddSystem(std::make_unique<InputSystem>());
  other.RunFrames(1);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
}

}  // namespace
}  // namespace spokes
