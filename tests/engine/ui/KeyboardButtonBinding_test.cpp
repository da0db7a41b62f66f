/*
 * Proves that keys and a controller direction can hold a button as a finger would, by sending the
 * button pointer events under id -2. The recorder and the binding sit on one GameObject, so the
 * events logged by the first show what the second decided. A test changes the shared
 * Input::state() and then runs a frame for the binding to react to it. The fixture does not reset
 * that state, so tests let go of the keys they pressed.
 */
#include "engine/ui/KeyboardButtonBinding.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerEvents.h"

namespace spokes {
namespace {

// Stands in for a hold button: remembers the presses and releases it is sent.
struct HoldButton : Behaviour, IPointerDownHandler, IPointerUpHandler {
  std::vector<std::string> events;
  void OnPointerDown(const PointerEventData& e) override {
    events.push_back("down " + std::to_string(e.pointerId));
  }
  void OnPointerUp(const PointerEventData& e) override {
    events.push_back("up " + std::to_string(e.pointerId));
  }
};

class KeyboardButtonBindingTest : public ::testing::Test {
 protected:
  KeyboardButtonBindingTest() {
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.CreateScene("Main");
    GameObject* go = GameObject::Create("Right");
    button = go->AddComponent<HoldButton>();
    binding = go->AddComponent<KeyboardButtonBinding>();
    binding->keys = {KeyCode::RightArrow, KeyCode::D};
    binding->controllerDirection = ControllerDirection::Right;
    Input::state().ControllerAdded(1, "pad");
  }
  void Frame() { engine.RunFrames(1); }
  Engine engine;
  HoldButton* button;
  KeyboardButtonBinding* binding;
};

TEST_F(KeyboardButtonBindingTest, PressesOnTheFirstKeyAndReleasesWithTheLast) {
  Input::state().KeyDown(KeyCode::RightArrow);
  Frame();
  Input::state().KeyDown(KeyCode::D);
  Frame();
  Input::state().KeyUp(KeyCode::RightArrow);
  Frame();
  // Both keys feed one hold: D going down adds no second press, and RightArrow going up sends
  // nothing while D is down.
  EXPECT_EQ(button->events, (std::vector<std::string>{"down -2"}));
  Input::state().KeyUp(KeyCode::D);
  Frame();
  EXPECT_EQ(button->events, (std::vector<std::string>{"down -2", "up -2"}));
}

TEST_F(KeyboardButtonBindingTest, TheControllerDirectionHoldsTheButtonToo) {
  Input::state().ControllerAxisMoved(1, ControllerAxis::LeftX, 0.9f);
  Frame();
  EXPECT_TRUE(binding->held());
  Input::state().ControllerAxisMoved(1, ControllerAxis::LeftX, 0.f);
  // The stick centres and the pad is pressed before the same frame, so the hold passes over
  // without a gap.
  Input::state().ControllerButtonDown(1, ControllerButton::DpadRight);
  Frame();
  // The pad direction is still down here; losing the controller has to release it.
  Input::state().ControllerRemoved(1);
  Frame();
  EXPECT_EQ(button->events, (std::vector<std::string>{"down -2", "up -2"}));
}

TEST_F(KeyboardButtonBindingTest, DisablingWhileHeldReleasesTheButton) {
  Input::state().KeyDown(KeyCode::D);
  Frame();
  binding->SetEnabled(false);
  // No frame has run since the disabling, so the release must come from SetEnabled itself.
  EXPECT_EQ(button->events, (std::vector<std::string>{"down -2", "up -2"}));
  Input::state().KeyUp(KeyCode::D);
  Frame();
  EXPECT_EQ(button->events.size(), 2u) << "the late key release sends nothing more";
}

}  // namespace
}  // namespace spokes
