#include "engine/ui/InputPointers.h"

#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "tests/engine/ui/UiFixture.h"

namespace spokes::ui_test {
namespace {

using ::testing::ElementsAre;

// The live path: fingers and the mouse fed to the engine's input reach the UI.
class InputPointersTest : public UiTest {
 protected:
  InputPointersTest() {
    engine.AddSystem(std::make_unique<InputSystem>());
    ui->SetPointerSource(ReadInputPointers);
    left = PlaceImage(canvas, "Left", {100, 600}, {120, 120})->AddComponent<HoldRecorder>();
    forward = PlaceImage(canvas, "Forward", {1100, 600}, {120, 120})->AddComponent<HoldRecorder>();
    GameObject* pause = PlaceImage(canvas, "Pause", {640, 60}, {100, 100});
    pause->AddComponent<Button>()->AddListener([this] { ++pauses; });
  }
  ~InputPointersTest() override { Input::state().Reset(); }
  InputState& in = Input::state();
  HoldRecorder* left = nullptr;
  HoldRecorder* forward = nullptr;
  int pauses = 0;
};

TEST_F(InputPointersTest, FingersHoldButtonsIndependently) {
  in.TouchDown(4, {100, 600});
  in.TouchDown(9, {1100, 600});
  Frame();
  EXPECT_EQ(left->buttonPressed, 1);
  EXPECT_EQ(forward->buttonPressed, 1);
  in.TouchUp(4);
  Frame();
  EXPECT_EQ(left->buttonPressed, 0);
  EXPECT_EQ(forward->buttonPressed, 1);
  in.TouchCancel(9);
  Frame();
  EXPECT_EQ(forward->buttonPressed, 0);
  EXPECT_THAT(forward->events, ElementsAre("down 9", "up 9"));
}

TEST_F(InputPointersTest, QuickTapsAndClicksWithinOneFrameStillClick) {
  in.TouchDown(0, {640, 60});
  in.TouchUp(0);
  Frame();
  Frame();
  EXPECT_EQ(pauses, 1);
  in.MouseMotion({640, 60}, {0, 0});
  in.MouseButtonDown(0);
  in.MouseButtonUp(0);
  Frame();
  EXPECT_EQ(pauses, 2);
}

TEST_F(InputPointersTest, ReleaseAndNewPressWithinOneFrameMoveTheHold) {
  // Quick taps on a slow frame: the held button lets go and the next one is pressed.
  in.MouseMotion({100, 600}, {0, 0});
  in.MouseButtonDown(0);
  Frame();
  ASSERT_EQ(left->buttonPressed, 1);
  in.MouseButtonUp(0);
  in.MouseMotion({1100, 600}, {0, 0});
  in.MouseButtonDown(0);
  Frame();
  EXPECT_EQ(left->buttonPressed, 0);
  EXPECT_EQ(forward->buttonPressed, 1);
  EXPECT_THAT(left->events, ElementsAre("down -1", "up -1"));

  // The same button tapped again: it is released and pressed anew, not left as one long hold.
  in.MouseButtonUp(0);
  in.MouseButtonDown(0);
  Frame();
  EXPECT_EQ(forward->buttonPressed, 1);
  EXPECT_THAT(forward->events, ElementsAre("down -1", "up -1", "down -1"));

  // Up, down and up again in one frame ends released, with the second tap's click counted.
  in.MouseButtonUp(0);
  in.MouseMotion({640, 60}, {0, 0});
  in.MouseButtonDown(0);
  in.MouseButtonUp(0);
  Frame();
  EXPECT_EQ(forward->buttonPressed, 0);
  EXPECT_EQ(pauses, 1);
}

TEST_F(InputPointersTest, FingerNumberTakenAgainWithinOneFrameMovesTheHold) {
  // Phones number touches from 0, so the next thumb often gets the number just freed.
  in.TouchDown(0, {100, 600});
  Frame();
  in.TouchUp(0);
  in.TouchDown(0, {1100, 600});
  Frame();
  EXPECT_EQ(left->buttonPressed, 0);
  EXPECT_EQ(forward->buttonPressed, 1);
  Frame();
  EXPECT_EQ(forward->buttonPressed, 1) << "the new touch stays down";
  in.TouchMove(0, {1105, 600});
  in.TouchUp(0);
  Frame();
  Frame();
  EXPECT_EQ(forward->buttonPressed, 0);
  EXPECT_THAT(forward->events, ElementsAre("down 0", "up 0"));
}

TEST_F(InputPointersTest, MouseIsIgnoredWhileAFingerIsDown) {
  // Touch screens also report the first finger as a mouse press: one tap, one click.
  in.TouchDown(0, {640, 60});
  in.MouseMotion({640, 60}, {0, 0});
  in.MouseButtonDown(0);
  Frame();
  in.TouchUp(0);
  in.MouseButtonUp(0);
  Frame();
  Frame();
  EXPECT_EQ(pauses, 1);
}

}  // namespace
}  // namespace spokes::ui_test
