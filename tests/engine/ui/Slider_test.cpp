/*
 * Drives a slider by touch and by code, and checks its value, its fill and the notifications it
 * sends. A touch is injected and handled in the next frame, where its place along the track
 * becomes a value between minValue and maxValue. A changed value moves the fill's anchors and
 * calls SetSound on VolumeScript through a binding that names the method as a string. The script
 * keeps the values in order, so a repeated or absent call shows up.
 */
#include "engine/ui/Slider.h"

#include <gmock/gmock.h>

#include "engine/core/TypeRegistry.h"
#include "tests/engine/ui/UiFixture.h"

namespace spokes::ui_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class VolumeScript : public Behaviour {
  SPOKES_COMPONENT(VolumeScript)
 public:
  std::vector<float> values;
  void SetSound(float v) { values.push_back(v); }
};

// A 400 x 40 slider centred on the window: its track runs from x = 440 to 840 (and, turned
// upright, from y = 560 at the bottom to 160 at the top with a 40 x 400 rect).
class SliderTest : public UiTest {
 protected:
  SliderTest() {
    GameObject* go = PlaceImage(canvas, "Volume", {640, 360}, {400, 40});
    slider = go->AddComponent<Slider>();
    GameObject* area = Place(go, "FillArea", {0, 0}, {0, 0});
    auto* areaRect = area->GetComponent<RectTransform>();
    // Stretched over the whole slider with no margin, so the fill's anchors are fractions of the
    // full track.
    areaRect->anchorMin = {0, 0};
    areaRect->anchorMax = {1, 1};
    areaRect->anchoredPosition = {0, 0};
    GameObject* fill = PlaceImage(area, "Fill", {0, 0}, {0, 0});
    fill->GetComponent<RectTransform>()->sizeDelta = {0, 0};
    // Leaves the slider's own image to take the touch, wherever the fill has grown to.
    fill->GetComponent<Image>()->raycastTarget = false;
    slider->fillRect = fill->GetComponent<RectTransform>();
    script = GameObject::Create("Settings")->AddComponent<VolumeScript>();
    UiBinding b;
    b.target = script;
    // Found by name, which works because SetSound is registered at the end of the file.
    b.method = "SetSound";
    slider->onValueChanged = {b};
  }
  // Changes the rect's shape, not its rotation, and is never undone, so the upright case must come
  // last.
  void Upright() {
    auto* rt = slider->GetComponent<RectTransform>();
    rt->sizeDelta = {40, 400};
  }
  Slider* slider = nullptr;
  VolumeScript* script = nullptr;
};

TEST_F(SliderTest, PressMapsThePointerAlongTheTrack) {
  struct Case {
    const char* what;
    Slider::Direction direction;
    float min, max;
    bool whole;
    Vector2 press;
    float expected;
  };
  // From the left, (540 - 440) / 400 = 0.25, and from the right 1 - 0.25 = 0.75. With whole
  // numbers, 108 / 400 of 10 is 2.7, which rounds to 3. Upright, the press is 560 - 460 = 100
  // above the bottom, again 0.25.
  const Case cases[] = {
      {"left to right", Slider::Direction::LeftToRight, 0, 1, false, {540, 360}, 0.25f},
      {"right to left", Slider::Direction::RightToLeft, 0, 1, false, {540, 360}, 0.75f},
      {"whole numbers round", Slider::Direction::LeftToRight, 0, 10, true, {548, 360}, 3},
      {"just before the end", Slider::Direction::LeftToRight, 0, 1, false, {839, 360}, 0.9975f},
      {"bottom to top", Slider::Direction::BottomToTop, 0, 1, false, {640, 460}, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.direction == Slider::Direction::BottomToTop) Upright();
    slider->direction = c.direction;
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    // Starting from the minimum makes the press a real change, and the silent setter plus the
    // clear leave only that press in the list.
    slider->SetValueWithoutNotify(c.min);
    script->values.clear();
    Touch(0, c.press, true);
    Touch(0, c.press, false);
    Frame();
    EXPECT_NEAR(slider->value(), c.expected, 1e-4f);
    EXPECT_THAT(script->values, ElementsAre(testing::FloatNear(c.expected, 1e-4f)));
  }
}

TEST_F(SliderTest, DraggingMovesTheValueAndTheFill) {
  Touch(0, {540, 360}, true);
  Frame();
  Touch(0, {740, 355}, true);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_EQ(slider->fillRect->anchorMin, Vector2(0, 0));
  EXPECT_EQ(slider->fillRect->anchorMax, Vector2(0.75f, 1));
  Touch(0, {2000, 355}, true);  // dragged far past the end
  // The release repeats the last position, so it adds no fourth notification.
  Touch(0, {2000, 355}, false);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_THAT(script->values, ElementsAre(0.25f, 0.75f, 1.0f));
}

TEST_F(SliderTest, ValuesSetInCodeClampAndNotifyOnlyOnChange) {
  slider->SetValue(1.7f);
  slider->SetValue(1);  // already 1
  slider->SetValue(-3);
  // Moves the value and the fill but leaves the list alone, unlike SetValue.
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_THAT(script->values, ElementsAre(1.0f, 0.0f));
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.5f);
}

TEST_F(SliderTest, NonInteractableSliderIgnoresThePointer) {
  slider->interactable = false;
  // On a working slider this press would give 0.75.
  Touch(0, {740, 360}, true);
  Touch(0, {740, 360}, false);
  Frame();
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_THAT(script->values, IsEmpty());
}

}  // namespace

SPOKES_REGISTER_COMPONENT(VolumeScript, [](TypeBuilder<VolumeScript>& t) {
  t.Method("SetSound", &VolumeScript::SetSound);
});

}  // namespace spokes::ui_test
