/*
 * Builds a button and a recording script, sends touches through the UI and checks which operations
 * ran. The fixture binds the button to the script by operation name, a tap followed by a frame
 * fires the bindings, and the script's call log shows the order and arguments. One test loads the
 * same kind of binding from a scene file instead. The name-based calls depend on the registration
 * at the bottom, which maps each string to a method.
 */
#include "engine/ui/Button.h"

#include <gmock/gmock.h>

#include "engine/core/TypeRegistry.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TempContent.h"

namespace spokes::ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A game-side component whose operations buttons bind to by name.
class MenuScript : public Behaviour {
  SPOKES_COMPONENT(MenuScript)
 public:
  std::vector<std::string> calls;
  void Play() { calls.push_back("Play"); }
  void SelectLevel(int i) { calls.push_back("SelectLevel " + std::to_string(i)); }
  // std::to_string prints a float with six decimals, so 0.5f is logged as "SetVolume 0.500000".
  void SetVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
  void Open(std::string panel) { calls.push_back("Open " + panel); }
};

class ButtonTest : public UiTest {
 protected:
  // The script sits on its own object outside the canvas, so a binding has to reach across
  // objects. The button is 200 x 80 centred on (640, 360), the point the tests tap.
  ButtonTest() {
    script = GameObject::Create("MainMenu")->AddComponent<MenuScript>();
    buttonObject = PlaceImage(canvas, "PlayButton", {640, 360}, {200, 80});
    button = buttonObject->AddComponent<Button>();
  }
  // The way a scene file writes a binding: the target is an object id, which reaches the field
  // as that object's first component.
  UiBinding Bind(const std::string& method, Argument argument = {}) {
    UiBinding b;
    // The target is the transform rather than the script, so a call succeeds only if the operation
    // is looked up on the other components of the same object.
    b.target = script->gameObject()->transform();
    b.method = method;
    b.argument = std::move(argument);
    return b;
  }
  MenuScript* script = nullptr;
  GameObject* buttonObject = nullptr;
  Button* button = nullptr;
};

TEST_F(ButtonTest, ClickRunsSceneBindingsInOrderWithTheirArguments) {
  // The four bindings cover no argument, an int, a float and a string.
  button->onClick = {Bind("Play"), Bind("SelectLevel", 3), Bind("SetVolume", 0.5f),
                     Bind("Open", std::string("Settings"))};
  int listenerCalls = 0;
  button->AddListener([&] { ++listenerCalls; });
  Tap(0, {640, 360});
  Frame();
  EXPECT_THAT(script->calls,
              ElementsAre("Play", "SelectLevel 3", "SetVolume 0.500000", "Open Settings"));
  EXPECT_EQ(listenerCalls, 1);
}

TEST_F(ButtonTest, NonInteractableButtonIgnoresClicksAndStillBlocksWhatIsBehind) {
  GameObject* behind = PlaceImage(canvas, "Behind", {640, 360}, {400, 400});
  // Behind is made after the button and would be drawn over it. Index 0 moves it to the back,
  // where its 400 x 400 area still surrounds the tapped point.
  behind->transform()->SetSiblingIndex(0);
  auto* behindButton = behind->AddComponent<Button>();
  int behindClicks = 0;
  behindButton->AddListener([&] { ++behindClicks; });
  button->onClick = {Bind("Play")};
  button->interactable = false;

  Tap(0, {640, 360});
  Frame();
  EXPECT_THAT(script->calls, IsEmpty());
  // A disabled button still takes the touch, so the tap does not fall through to the larger button
  // under it.
  EXPECT_EQ(behindClicks, 0);
  EXPECT_EQ(buttonObject->GetComponent<Image>()->tint(), button->disabledColor);

  button->interactable = true;  // a locked level once unlocked
  Tap(0, {640, 360});
  Frame();
  EXPECT_THAT(script->calls, ElementsAre("Play"));
}

TEST_F(ButtonTest, TintFollowsPressedAndNormalStates) {
  Image* image = buttonObject->GetComponent<Image>();
  Touch(0, {640, 360}, true);
  Frame();
  EXPECT_EQ(image->tint(), button->pressedColor);
  EXPECT_TRUE(button->isPressed());
  Touch(0, {640, 360}, false);
  Frame();
  EXPECT_EQ(image->tint(), button->normalColor);
  EXPECT_EQ(image->color, Color::White());  // game code keeps its own colour
}

TEST_F(ButtonTest, BrokenBindingsFailWithoutStoppingTheOthers) {
  UiBinding missingTarget = Bind("Play");
  missingTarget.target = nullptr;
  // The two broken bindings come first, so a logged "Play" proves that the run carried on past
  // both failures.
  button->onClick = {Bind("NoSuchOperation"), missingTarget, Bind("Play")};
  LogCapture log;
  Tap(0, {640, 360});
  Frame();
  EXPECT_THAT(script->calls, ElementsAre("Play"));
  EXPECT_TRUE(log.Contains("Button 'PlayButton': no operation 'NoSuchOperation' on 'MainMenu'"));
  EXPECT_TRUE(log.Contains("Button 'PlayButton': the target of 'Play' is missing"));
}

TEST_F(ButtonTest, BindingToADestroyedTargetDoesNothing) {
  button->onClick = {Bind("Play")};
  // Only the target goes. The button and its binding stay, so the binding now refers to a
  // destroyed object.
  Destroy(script->gameObject());
  Frame();
  LogCapture log;
  // Calling Invoke directly exposes its false result, which a tap would hide.
  EXPECT_FALSE(button->onClick[0].Invoke("Button 'PlayButton'"));
  EXPECT_TRUE(log.Contains("the target of 'Play' is missing or destroyed"));
}

TEST_F(ButtonTest, BindingsComeFromTheSceneFile) {
  test::TempContent content;
  // Both bindings refer to the "LevelSelection" object by its id "menu", and the script is found
  // from there.
  content.Scene("Menu", R"({ "objects": [
    { "name": "LevelSelection", "id": "menu", "components": [ { "type": "MenuScript" } ] },
    { "name": "Canvas", "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
      "children": [
        { "name": "Level4", "components": [
            { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [0, 1],
                "anchoredPosition": [300, -200], "sizeDelta": [120, 120] } },
            { "type": "Image", "fields": { "color": [0, 1, 0, 1] } },
            { "type": "Button", "fields": { "onClick": [
                { "target": { "ref": "menu" }, "method": "SelectLevel", "argument": 3 },
                { "target": { "ref": "menu" }, "method": "Play" } ] } } ] } ] } ] })");
  ASSERT_TRUE(SceneManager::LoadScene("Menu"));
  Frame();
  // The anchor is the canvas's top-left corner and local y points up, so an anchored position of
  // (300, -200) is (300, 200) on the window.
  Tap(0, {300, 200});
  Frame();
  auto* loaded = FindObjectOfType<Button>();
  ASSERT_NE(loaded, nullptr);
  // The loaded scene has its own MenuScript, so the calls are read from that one and not from the
  // fixture's script.
  auto* menu = GameObject::Find("LevelSelection")->GetComponent<MenuScript>();
  EXPECT_THAT(menu->calls, ElementsAre("SelectLevel 3", "Play"));
}

}  // namespace

// Bindings and scene files use these strings, so an operation added to MenuScript needs a line
// here before a button can call it by name.
SPOKES_REGISTER_COMPONENT(MenuScript, [](TypeBuilder<MenuScript>& t) {
  t.Method("Play", &MenuScript::Play);
  t.Method("SelectLevel", &MenuScript::SelectLevel);
  t.Method("SetVolume", &MenuScript::SetVolume);
  t.Method("Open", &MenuScript::Open);
});

}  // namespace spokes::ui_test
