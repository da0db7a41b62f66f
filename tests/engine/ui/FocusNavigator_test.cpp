// Keys and a controller moving the focus among a panel's controls, pressing and going back.
#include "engine/ui/FocusNavigator.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

namespace spokes {
namespace {

// Each test starts with one panel of five buttons. Every button logs its name when clicked and has
// a hidden child called "Focus", which the navigator shows while the button is focused.
class FocusNavigatorTest : public ui_test::UiTest {
 protected:
  FocusNavigatorTest() {
    engine.AddSystem(std::make_unique<InputSystem>());
    // Controller id 1 is the one TapPad and the stick test send their input to.
    Input::state().ControllerAdded(1, "pad");
    navigator = canvas->AddComponent<FocusNavigator>();
    // A 2x2 grid with a back button under it.
    grid = Panel("Grid");
    // The centres are Cell0 (400, 200), Cell1 (700, 200), Cell2 (400, 350) and Cell3 (700, 350).
    // The back button is added last and sits midway between the columns, so it is also last in tab
    // order.
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 2; ++col)
        AddButton(grid, "Cell" + std::to_string(row * 2 + col),
                  {400.0f + 300 * col, 200.0f + 150 * row});
    AddButton(grid, "BackButton", {550, 600});
  }
  // The input state is reached statically and outlives the fixture, so keys and controllers left
  // in it would carry over into the next test.
  ~FocusNavigatorTest() override { Input::state().Reset(); }

  GameObject* Panel(const std::string& name) {
    // The panel covers the whole 1280 x 720 window, so positions inside it equal window positions.
    // A panel made later is a later sibling and counts as being in front.
    GameObject* panel = Place(canvas, name, {640, 360}, {1280, 720});
    return panel;
  }
  Button* AddButton(GameObject* panel, const std::string& name, Vector2 at) {
    GameObject* go = PlaceImage(panel, name, at, {200, 80});
    auto* b = go->AddComponent<Button>();
    // The name is captured by value because the listener runs long after this call has returned.
    b->AddListener([this, name] { clicked.push_back(name); });
    // Centred on the 200 x 80 button and 5 pixels larger on each side. It must keep the name
    // "Focus", by which the tests look it up.
    GameObject* frame = Place(go, "Focus", {100, 40}, {210, 90});
    frame->SetActive(false);
    return b;
  }
  // Press and release fall in separate frames, so two taps of the same key in a row count as two
  // presses.
  void TapKey(KeyCode key) {
    Input::state().KeyDown(key);
    Frame();
    Input::state().KeyUp(key);
    Frame();
  }
  void TapPad(ControllerButton b) {
    Input::state().ControllerButtonDown(1, b);
    Frame();
    Input::state().ControllerButtonUp(1, b);
    Frame();
  }
  std::string Focused() const {
    return navigator->focused() ? navigator->focused()->gameObject()->name : "none";
  }

  FocusNavigator* navigator = nullptr;
  GameObject* grid = nullptr;
  std::vector<std::string> clicked;
};

TEST_F(FocusNavigatorTest, ArrowsMoveToTheNearestControlThatWayAndWrapAtTheEdges) {
  Frame();
  // The first frame focuses the first control without any key.
  EXPECT_EQ(Focused(), "Cell0");
  EXPECT_TRUE(grid->transform()->Find("Cell0/Focus")->gameObject()->activeSelf());
  struct Case {
    KeyCode key;
    const char* focused;
  };
  // Each step starts where the last one ended. In the final step Cell2 and Cell3 are equally far
  // from the back button, 150 sideways and 250 up, and the earlier one wins.
  for (const Case& c : {Case{KeyCode::RightArrow, "Cell1"}, Case{KeyCode::DownArrow, "Cell3"},
                        Case{KeyCode::LeftArrow, "Cell2"}, Case{KeyCode::DownArrow, "BackButton"},
                        Case{KeyCode::DownArrow, "Cell0"},  // nothing below: on round to the first
                        Case{KeyCode::LeftArrow, "BackButton"},  // nothing left: back to the last
                        Case{KeyCode::UpArrow, "Cell2"}}) {
    TapKey(c.key);
    EXPECT_EQ(Focused(), c.focused);
  }
  // Only the focused control shows its frame.
  int frames = 0;
  for (Selectable* s : FocusNavigation::Controls(grid))
    frames += s->transform()->Find("Focus")->gameObject()->activeSelf();
  EXPECT_EQ(frames, 1);
}

TEST_F(FocusNavigatorTest, TabStepsInOrderAndShiftTabBack) {
  Frame();
  TapKey(KeyCode::Tab);
  TapKey(KeyCode::Tab);
  EXPECT_EQ(Focused(), "Cell2");
  // Shift stays down through both frames of the Tab tap, so the step goes back from Cell2 to
  // Cell1.
  Input::state().KeyDown(KeyCode::LeftShift);
  TapKey(KeyCode::Tab);
  Input::state().KeyUp(KeyCode::LeftShift);
  EXPECT_EQ(Focused(), "Cell1");
}

TEST_F(FocusNavigatorTest, EnterOrAPressesTheFocusAndEscapeOrBTheBackButton) {
  Frame();
  TapKey(KeyCode::Return);
  TapPad(ControllerButton::DpadRight);
  TapPad(ControllerButton::A);
  // Escape and B click the back button although Cell1 has the focus.
  TapKey(KeyCode::Escape);
  TapPad(ControllerButton::B);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Cell0", "Cell1", "BackButton", "BackButton"}));
}

TEST_F(FocusNavigatorTest, AHeldStickMovesOnceUntilItIsLetGo) {
  Frame();
  Input::state().ControllerAxisMoved(1, ControllerAxis::LeftY, 0.9f);  // down
  // Five frames with the stick held give one move. A second would have gone on from Cell2 to the
  // back button.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(Focused(), "Cell2");
  Input::state().ControllerAxisMoved(1, ControllerAxis::LeftY, 0);
  // The navigator needs a frame with the stick centred before another push counts.
  Frame();
  Input::state().ControllerAxisMoved(1, ControllerAxis::LeftY, 0.9f);
  Frame();
  EXPECT_EQ(Focused(), "BackButton");
}

TEST_F(FocusNavigatorTest, TheLastActivePanelTakesTheFocusAndGivesItBackWhereItWas) {
  Frame();
  // Moves off the default Cell0, so a later return to Cell1 proves that the position was
  // remembered.
  TapKey(KeyCode::RightArrow);
  GameObject* dialog = Panel("Dialog");
  AddButton(dialog, "Yes", {500, 400});
  Button* no = AddButton(dialog, "No", {800, 400});
  navigator->backButtonNames = {"No"};
  Frame();
  EXPECT_EQ(navigator->FrontPanel(), dialog);
  EXPECT_EQ(Focused(), "Yes");
  EXPECT_FALSE(grid->transform()->Find("Cell1/Focus")->gameObject()->activeSelf());
  no->interactable = false;  // a control that cannot be used is passed over
  // With "No" passed over there is nothing to the right, so the move wraps round to "Yes", the
  // only usable control.
  TapKey(KeyCode::RightArrow);
  EXPECT_EQ(Focused(), "Yes");
  // Needed before Escape, since a button that is not interactable ignores clicks.
  no->interactable = true;
  TapKey(KeyCode::Escape);
  EXPECT_EQ(clicked, (std::vector<std::string>{"No"}));
  dialog->SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "Cell1");

  // A panel in front with nothing to press (a loading screen) leaves nothing focused.
  Panel("Loading");
  TapKey(KeyCode::Return);
  EXPECT_EQ(Focused(), "none");
  // The one click is still "No" from earlier, so Return pressed nothing.
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(FocusNavigatorTest, LeftAndRightMoveAFocusedSliderByATenth) {
  GameObject* settings = Panel("Settings");
  GameObject* track = PlaceImage(settings, "Volume", {640, 300}, {400, 40});
  auto* slider = track->AddComponent<Slider>();
  slider->SetValue(0.5f);
  AddButton(settings, "Back", {640, 500});
  Frame();
  ASSERT_EQ(Focused(), "Volume");
  TapKey(KeyCode::RightArrow);
  TapKey(KeyCode::RightArrow);
  // Two steps of 0.1 from 0.5 give 0.7, compared loosely because of float rounding.
  EXPECT_NEAR(slider->value(), 0.7f, 1e-5);
  // Ten steps down from 0.7 would pass zero, so this also checks that the slider stops exactly at
  // its lower end.
  for (int i = 0; i < 10; ++i) TapKey(KeyCode::LeftArrow);
  EXPECT_EQ(slider->value(), 0);
  TapKey(KeyCode::DownArrow);
  EXPECT_EQ(Focused(), "Back");
}

TEST_F(FocusNavigatorTest, AListOfPanelsPutsTheFirstShownInFront) {
  GameObject* dialog = Panel("Dialog");
  AddButton(dialog, "Ok", {640, 400});
  // With an explicit list, the first active panel in it is in front. Without it, the later sibling
  // Dialog would be.
  navigator->panels = {grid, dialog};  // the grid comes before the dialog drawn over it
  Frame();
  EXPECT_EQ(navigator->FrontPanel(), grid);
  grid->SetActive(false);
  Frame();
  EXPECT_EQ(Focused(), "Ok");
}

}  // namespace
}  // namespace spokes
