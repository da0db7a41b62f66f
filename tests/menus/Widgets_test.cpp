/*
 * Exercises small interface components one at a time: gradient, width matching, scaling to a
 * reference, touch masking by alpha, timed triggers, a varying star rating and a spinner. Each
 * test builds its objects in code, sets their fields, and then either runs frames or calls a rule
 * directly, and compares the resulting mesh, transform, fill or trigger. The tests share nothing
 * but the fixture, which gives each one a new engine with an empty scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menus/widgets/AlphaButtonClickMask.h"
#include "menus/widgets/HeightAndWidthMatcher.h"
#include "menus/widgets/RatingPngSetter.h"
#include "menus/widgets/RotatingUI.h"
#include "menus/widgets/SettingUIScale.h"
#include "menus/widgets/TextGradient2.h"
#include "menus/widgets/WaitAndAnimate.h"

using namespace spokes;

namespace {

class WidgetsTest : public ::testing::Test {
 protected:
  WidgetsTest() { engine.CreateScene("Widgets"); }
  // An element laid out against the window at one pixel per unit.
  GameObject* Element(const char* name, Vector2 size, Vector2 position = {0, 0}) {
    GameObject* go = GameObject::Create(name);
    auto* r = go->AddComponent<RectTransform>();
    // With anchors and pivot at (0, 0), sizeDelta is the element's size and anchoredPosition its
    // lower left corner, so tests can give plain pixel numbers.
    r->anchorMin = r->anchorMax = {0, 0};
    r->pivot = {0, 0};
    r->sizeDelta = size;
    r->anchoredPosition = position;
    return go;
  }
  Engine engine;
};

// The corners run bottom left, bottom right, top right, top left, and the tests pick them by index
// in that order.
std::vector<Vertex2D> Quad(float w, float h) {
  return {{{0, 0}, {}, {}}, {{w, 0}, {}, {}}, {{w, h}, {}, {}}, {{0, h}, {}, {}}};
}

TEST_F(WidgetsTest, GradientBlendsByHeightOrWidthAndOffsetShiftsItTowardTheEndColour) {
  auto* gradient = GameObject::Create("Title")->AddComponent<TextGradient2>();
  // Colours come out in steps of 1/255, so the middle between 0 and 1 is 127/255 and not 0.5,
  // which the float comparison would reject.
  const float grey = 127 / 255.f;
  // The grey level is the position along the axis, from 0 to 1, minus the offset, kept within 0
  // and 1. With offset 0.5 the top gives 1 - 0.5, the middle grey, and the bottom stays at 0. With
  // -0.5 the bottom rises to the middle and the top stays at 1.
  struct Case {
    TextGradient2::Type type;
    float offset;
    float bottomLeft, bottomRight, topRight;  // grey level of three corners
  } cases[] = {
      {TextGradient2::Type::Vertical, 0, 0, 0, 1},
      {TextGradient2::Type::Vertical, 0.5f, 0, 0, grey},
      {TextGradient2::Type::Vertical, -0.5f, grey, grey, 1},
      {TextGradient2::Type::Horizontal, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    gradient->GradientType = c.type;
    gradient->Offset = c.offset;
    // A new mesh for each case, because ModifyMesh writes the colours into the vertices it is
    // given.
    auto v = Quad(200, 50);
    gradient->ModifyMesh(v);
    EXPECT_FLOAT_EQ(v[0].color.r, c.bottomLeft) << static_cast<int>(c.type) << " " << c.offset;
    EXPECT_FLOAT_EQ(v[1].color.r, c.bottomRight) << static_cast<int>(c.type) << " " << c.offset;
    EXPECT_FLOAT_EQ(v[2].color.r, c.topRight) << static_cast<int>(c.type) << " " << c.offset;
    EXPECT_FLOAT_EQ(v[2].color.a, 1);
  }
}

TEST_F(WidgetsTest, GradientLeavesEmptyMeshesAndOtherTypesAloneAndGivesAFlatMeshTheMiddle) {
  auto* gradient = GameObject::Create("Title")->AddComponent<TextGradient2>();
  std::vector<Vertex2D> none;
  gradient->ModifyMesh(none);
  EXPECT_TRUE(none.empty());

  // With no height there is no range to divide by, and the middle colour is expected instead.
  auto flat = Quad(200, 0);
  gradient->ModifyMesh(flat);
  EXPECT_FLOAT_EQ(flat[0].color.r, 127 / 255.f);

  // 7 is none of the enumerators that the tests use, and the vertex colours are to stay as they
  // were.
  gradient->GradientType = static_cast<TextGradient2::Type>(7);
  auto v = Quad(10, 10);
  v[0].color = {0.3f, 0.3f, 0.3f, 1};
  gradient->ModifyMesh(v);
  EXPECT_FLOAT_EQ(v[0].color.r, 0.3f);

  gradient->GradientType = TextGradient2::Type::Vertical;
  // The type is valid again, so only the disabled state protects the 0.3; an enabled vertical
  // gradient would turn this bottom corner to 0.
  gradient->SetEnabled(false);
  gradient->ModifyMesh(v);
  EXPECT_FLOAT_EQ(v[0].color.r, 0.3f);
}

TEST_F(WidgetsTest, WidthMatcherWaitsForAnImageThenMatchesTheParentsHeightOnce) {
  GameObject* parent = Element("Row", {500, 80});
  GameObject* picture = Element("Picture", {30, 40});
  picture->transform()->SetParent(parent->transform(), false);
  auto* matcher = picture->AddComponent<HeightAndWidthMatcher>();
  // Without an Image the matcher neither finishes nor touches the size, however many frames pass.
  engine.RunFrames(3);
  EXPECT_FALSE(matcher->done());
  EXPECT_EQ(picture->GetComponent<RectTransform>()->sizeDelta, Vector2(30, 40));

  Image* image = picture->AddComponent<Image>();
  engine.RunFrames(1);
  EXPECT_TRUE(matcher->done());
  EXPECT_TRUE(image->preserveAspect);
  // The width takes the parent's height, 80, while the picture's own height stays 40.
  EXPECT_FLOAT_EQ(picture->GetComponent<RectTransform>()->rectSize().x, 80);
  EXPECT_FLOAT_EQ(picture->GetComponent<RectTransform>()->rectSize().y, 40);
  parent->GetComponent<RectTransform>()->sizeDelta = {500, 120};
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(picture->GetComponent<RectTransform>()->rectSize().x, 80);  // done once
}

TEST(SettingUIScaleRule, GrowsOnlyOnTheSideOfItsCornerAndLeavesMarkersOnTheLines) {
  using T = SettingUIScale::ScaleType;
  const Vector2 r{100, 100};
  // The reference draws a vertical and a horizontal line through (100, 100). The step is 1 only
  // when the marker lies on the growing side of both: above and to the right for BottomLeft, below
  // and to the left for TopRight. A marker on either line gives 0, even at (100, 90), where the
  // other axis alone would shrink. Any other place gives -1.
  struct Case {
    T type;
    Vector2 p;
    int step;
  } cases[] = {
      {T::BottomLeft, {110, 110}, 1}, {T::BottomLeft, {110, 90}, -1},
      {T::BottomLeft, {90, 110}, -1}, {T::BottomLeft, {90, 90}, -1},
      {T::BottomLeft, {100, 90}, 0},  {T::BottomLeft, {90, 100}, 0},
      {T::TopRight, {90, 90}, 1},     {T::TopRight, {110, 110}, -1},
      {T::TopRight, {110, 90}, -1},   {T::TopRight, {90, 110}, -1},
      {T::TopRight, {100, 100}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SettingUIScale::Step(c.type, c.p, r), c.step)
        << static_cast<int>(c.type) << " (" << c.p.x << ", " << c.p.y << ")";
}

TEST_F(WidgetsTest, SettingUIScaleSettlesAtTheReferenceAndDoesNothingWhenSwitchedOff) {
  GameObject* reference = Element("Corner", {1, 1}, {100, 100});
  GameObject* panel = Element("Panel", {10, 10}, {0, 0});
  GameObject* marker = Element("Marker", {1, 1}, {60, 60});  // the panel's top-right corner
  // Passing false keeps the marker's local position, so it stands at 60 times the panel's scale.
  marker->transform()->SetParent(panel->transform(), false);
  auto* scaler = marker->AddComponent<SettingUIScale>();
  scaler->objectToScale = panel->transform();
  scaler->referenceObjectTransform = reference->transform();
  scaler->scaleType = SettingUIScale::ScaleType::TopRight;
  engine.RunFrames(120);
  // The marker at 60 × scale reaches 100 at a scale of about 1.67, then steps about it.
  EXPECT_NEAR(panel->transform()->localScale().x, 1.67f, 0.03f);

  // Switching off `_enabled` stops the scaling but not the component: with debugMode on it still
  // logs one line per frame, five here.
  scaler->_enabled = false;
  scaler->debugMode = true;
  const Vector3 before = panel->transform()->localScale();
  LogCapture log;
  engine.RunFrames(5);
  EXPECT_EQ(panel->transform()->localScale(), before);
  EXPECT_EQ(log.Count("marker at"), 5u);
}

TEST_F(WidgetsTest, AlphaMaskLetsTouchesThroughTransparentPixelsAndAlphaPointOneDoesNotHit) {
  // Four texels left to right: opaque, alpha just under 0.1, alpha 0.2, clear.
  std::vector<uint8_t> px = {255, 255, 255, 255, 255, 255, 255, 25,
                             255, 255, 255, 51,  255, 255, 255, 0};
  // The bytes are red, green, blue and alpha. Alpha 25 / 255 is about 0.098, just under the limit,
  // and 51 / 255 is 0.2.
  auto texture = std::make_shared<Texture>(4, 1, px);
  texture->smooth = false;
  GameObject* button = Element("Button", {400, 100});
  Image* image = button->AddComponent<Image>();
  image->sprite = texture;
  button->AddComponent<AlphaButtonClickMask>();
  engine.RunFrames(1);
  const RectGeometry g = button->GetComponent<RectTransform>()->geometry();
  // Four texels over 400 pixels have their centres at 50, 150, 250 and 350. Those are the points
  // tested, where blending gives the texel's own alpha.
  auto at = [&](float u) { return g.LocalToScreen({u * 400, 50}); };
  EXPECT_TRUE(image->Raycast(at(0.125f)));   // opaque
  EXPECT_FALSE(image->Raycast(at(0.375f)));  // alpha under 0.1
  EXPECT_TRUE(image->Raycast(at(0.625f)));   // alpha 0.2
  EXPECT_FALSE(image->Raycast(at(0.875f)));  // clear: passes through
  // Half way between the 0.2 and the clear texel the alpha is 0.1 exactly: no hit either.
  EXPECT_FLOAT_EQ(AlphaButtonClickMask::BilinearAlpha(*texture, {0.75f, 0.5f}), 0.1f);
  EXPECT_FALSE(AlphaButtonClickMask::Hits(*texture, {0.75f, 0.5f}));
  // 0.7 of the width lies 0.3 of the way from the third texel to the fourth, so alpha is 0.2 * 0.7
  // = 0.14, above the limit.
  EXPECT_TRUE(AlphaButtonClickMask::Hits(*texture, {0.7f, 0.5f}));
}

TEST_F(WidgetsTest, AlphaMaskWithoutAPictureSaysItNeedsOne) {
  LogCapture errors;
  GameObject* button = Element("Plain", {100, 100});
  button->AddComponent<Image>();
  button->AddComponent<AlphaButtonClickMask>();
  engine.RunFrames(1);
  EXPECT_TRUE(errors.Contains(AlphaButtonClickMask::kNeedsTexture));
  // The mask reports the missing picture but does not block the button, which still takes touches.
  EXPECT_TRUE(button->GetComponent<Image>()->Raycast(
      button->GetComponent<RectTransform>()->geometry().LocalToScreen({50, 50})));
}

TEST_F(WidgetsTest, WaitAndAnimateKeepsTimeWhileTheAnimatorIsHiddenAndFiresOnceShown) {
  GameObject* graph = GameObject::Create("Graph");
  graph->SetActive(false);
  auto* controller = graph->AddComponent<AnimatorController>();
  auto* clip = GameObject::Create("Glint")->AddComponent<AnimationClip>();
  clip->gameObject()->transform()->SetParent(graph->transform(), false);
  clip->length = 1;
  controller->parameters = {{"Animate", "trigger", 0, false}};
  // The graph has a single state and no transitions are set up, so a trigger that has been set
  // stays visible to GetBool until the test resets it.
  controller->states = {{"Still", clip, 1}};
  GameObject* shiny = GameObject::Create("Shiny");
  auto* animator = shiny->AddComponent<Animator>();
  animator->controller = controller;
  // The waiter sits on its own object, so its clock goes on while the animated object is hidden.
  auto* waiter = GameObject::Create("Waiter")->AddComponent<WaitAndAnimate>();
  waiter->_animator = animator;
  waiter->waitTime = 1;
  // After the first firing at 1 second the next are due every 2 seconds, at 3 and at 5.
  waiter->repeateTime = 2;
  engine.RunSeconds(0.9);
  EXPECT_FALSE(animator->GetBool("Animate"));
  engine.RunSeconds(0.2);
  EXPECT_TRUE(animator->GetBool("Animate"));  // at 1 s
  animator->ResetTrigger("Animate");
  shiny->SetActive(false);
  engine.RunSeconds(2);  // 3 s passes while hidden
  shiny->SetActive(true);
  // The firing due at 3 seconds found the animator hidden and is lost, not made up when it is
  // shown again.
  EXPECT_FALSE(animator->GetBool("Animate"));
  engine.RunSeconds(2);  // 5 s, shown
  EXPECT_TRUE(animator->GetBool("Animate"));
}

TEST_F(WidgetsTest, RatingShowsBetweenFourPointTwoAndFiveStarsEachTimeItIsShown) {
  GameObject* strip = GameObject::Create("Stars");
  Image* stars = strip->AddComponent<Image>();
  strip->SetActive(false);
  // Added while the object is hidden, so the first SetActive(true) in the loop is the component's
  // first showing.
  auto* rating = strip->AddComponent<RatingPngSetter>();
  rating->ratingImage = stars;
  bool varied = false;
  // No fill amount is negative, so -1 marks that no value has been kept yet.
  float first = -1;
  for (int i = 0; i < 50; ++i) {
    strip->SetActive(true);
    // The lower bound sits just under 4.2 / 5 = 0.84. No frame runs before the check, so the fill
    // has to be set while the object is being shown.
    EXPECT_GE(stars->fillAmount(), 0.83f);
    EXPECT_LE(stars->fillAmount(), 1.0f);
    if (first < 0) first = stars->fillAmount();
    varied = varied || stars->fillAmount() != first;
    strip->SetActive(false);
  }
  EXPECT_TRUE(varied);
}

TEST_F(WidgetsTest, SpinnerTurnsByItsSpeedEveryFrameWhateverTheFrameTime) {
  GameObject* spinner = GameObject::Create("Spinner");
  spinner->AddComponent<RotatingUI>()->rotationSpeed = 3;
  // Ten frames at 3 degrees make 30. The second ten last six times as long and still add only 30,
  // so the speed counts degrees per frame, not per second.
  engine.RunFrames(10, 1.0 / 60);
  EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 30, 0.01f);
  engine.RunFrames(10, 1.0 / 10);
  EXPECT_NEAR(spinner->transform()->localEulerAngles().z, 60, 0.01f);
}

}  // namespace
