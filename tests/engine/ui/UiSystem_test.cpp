/*
 * Runs the UI system through whole frames and checks which element gets a pointer's events, where
 * elements end up and in what order they are drawn. Touches are queued by the fixture and handled
 * in the next Frame: a press picks the front-most element under it, and later moves and the
 * release go to that same target by pointer id, wherever the pointer is. Recorder components on
 * the elements log what arrives. One test replaces the injected touches with a live pointer
 * source, and the last captures the draw batches instead.
 */
#include "engine/ui/UiSystem.h"

#include <gmock/gmock.h>

#include <functional>

#include "engine/core/TypeRegistry.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragEvents.h"
#include "tests/engine/ui/UiFixture.h"

namespace spokes::ui_test {

// The fixture header that declares this recorder is included by several test files, so its
// registration sits in one source file.
SPOKES_REGISTER_COMPONENT(HoldRecorder);

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ClickCounter : public Component, public IPointerClickHandler {
  SPOKES_COMPONENT(ClickCounter)
 public:
  int clicks = 0;
  void OnPointerClick(const PointerEventData&) override { ++clicks; }
};

class DragRecorder : public Component, public IPointerDownHandler, public IDragHandler {
  SPOKES_COMPONENT(DragRecorder)
 public:
  std::vector<Vector2> drags;
  void OnPointerDown(const PointerEventData&) override {}
  void OnDrag(const PointerEventData& e) override { drags.push_back(e.position); }
};

using UiSystemTest = UiTest;

TEST_F(UiSystemTest, HoldButtonReportsPressUntilTheSameFingerLifts) {
  GameObject* forward = PlaceImage(canvas, "Forward", {1100, 600}, {120, 120});
  auto* hold = forward->AddComponent<HoldRecorder>();

  Touch(3, {1100, 600}, true);
  Frame();
  EXPECT_EQ(hold->buttonPressed, 1);
  // Sliding the thumb off the button keeps it held; only lifting releases it.
  Touch(3, {700, 300}, true);
  // The second frame gets no new sample: an injected pointer stays down until its release is
  // injected.
  Frame();
  Frame();
  EXPECT_EQ(hold->buttonPressed, 1);
  Touch(3, {700, 300}, false);
  Frame();
  EXPECT_EQ(hold->buttonPressed, 0);
  EXPECT_THAT(hold->events, ElementsAre("down 3", "up 3"));
}

TEST_F(UiSystemTest, TwoThumbsHoldTwoButtonsAtOnce) {
  auto* left = PlaceImage(canvas, "Left", {100, 600}, {120, 120})->AddComponent<HoldRecorder>();
  auto* forward =
      PlaceImage(canvas, "Forward", {1100, 600}, {120, 120})->AddComponent<HoldRecorder>();
  // Gives the two recorders different pressed values, so a mix-up of targets would show.
  left->direction = -1;

  Touch(0, {100, 600}, true);
  Frame();
  // Finger 0 is not injected again, yet it must keep its button while finger 1 goes down.
  Touch(1, {1100, 600}, true);
  Frame();
  EXPECT_EQ(left->buttonPressed, -1);
  EXPECT_EQ(forward->buttonPressed, 1);

  Touch(0, {100, 600}, false);
  Frame();
  EXPECT_EQ(left->buttonPressed, 0);
  EXPECT_EQ(forward->buttonPressed, 1);
  EXPECT_THAT(left->events, ElementsAre("down 0", "up 0"));
  // Lifting finger 0 must leave no "up" here, since releases are matched by pointer id.
  EXPECT_THAT(forward->events, ElementsAre("down 1"));
}

TEST_F(UiSystemTest, PressAndReleaseInOneFrameStillReachTheButton) {
  auto* hold = PlaceImage(canvas, "Jump", {640, 360}, {100, 100})->AddComponent<HoldRecorder>();
  // Both halves are queued before the frame; keeping only the latest state per finger would lose
  // the press.
  Tap(7, {640, 360});
  Frame();
  EXPECT_THAT(hold->events, ElementsAre("down 7", "up 7"));
}

TEST_F(UiSystemTest, ReleaseReachesAButtonHiddenWhileHeld) {
  // Pausing hides the riding panel under the rider's thumbs; the buttons must not stay down.
  GameObject* panel = Place(canvas, "GameplayPanel", {640, 360}, {1280, 720});
  // The panel covers the whole window, so places inside it equal window pixels.
  auto* hold = PlaceImage(panel, "Forward", {1100, 600}, {120, 120})->AddComponent<HoldRecorder>();
  Touch(0, {1100, 600}, true);
  Frame();
  // A hidden element can no longer be hit, so the release has to go to the target remembered from
  // the press.
  panel->SetActive(false);
  Touch(0, {1100, 600}, false);
  Frame();
  EXPECT_EQ(hold->buttonPressed, 0);
}

TEST_F(UiSystemTest, ClickNeedsReleaseOverTheSameElementAndNoCancel) {
  struct Case {
    const char* what;
    Vector2 releaseAt;
    bool cancel;
    int clicks;
  };
  const Case cases[] = {
      {"released on it", {640, 360}, false, 1},
      {"released elsewhere", {100, 100}, false, 0},
      {"cancelled by the system", {640, 360}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = PlaceImage(canvas, "Button", {640, 360}, {200, 80});
    auto* counter = go->AddComponent<ClickCounter>();
    Touch(0, {640, 360}, true);
    Frame();
    // The cancel happens with the pointer still over the button, so position alone cannot earn a
    // click.
    if (c.cancel)
      ui->CancelPointer(0);
    else
      Touch(0, c.releaseAt, false);
    Frame();
    EXPECT_EQ(counter->clicks, c.clicks);
    // Keeps this case's button out of the next one, which places its own on the same spot.
    go->SetActive(false);
  }
}

TEST_F(UiSystemTest, FrontMostElementTakesTheTouch) {
  // Later siblings draw over earlier ones; a higher sorting order draws over every lower canvas
  // even when it comes first in the scene.
  GameObject* top = MakeCanvas("Popup", 5);
  auto* below = PlaceImage(canvas, "Below", {640, 360}, {300, 300})->AddComponent<ClickCounter>();
  auto* sibling =
      PlaceImage(canvas, "Sibling", {640, 360}, {200, 200})->AddComponent<ClickCounter>();
  auto* popup = PlaceImage(top, "Dialog", {700, 360}, {100, 100})->AddComponent<ClickCounter>();
  // Puts the popup's canvas first in the scene, so only its sorting order can bring it to the
  // front.
  top->transform()->SetSiblingIndex(0);

  // Below covers x 490 to 790 and y 210 to 510, Sibling x 540 to 740 and y 260 to 460, Dialog x
  // 650 to 750 and y 310 to 410. The second tap is inside all three, yet each counter must end at
  // one.
  Tap(0, {600, 360});  // only the sibling and what is below it
  Tap(1, {720, 360});  // the popup covers both
  Tap(2, {520, 250});  // only the bottom one reaches here
  Frame();
  EXPECT_EQ(sibling->clicks, 1);
  EXPECT_EQ(popup->clicks, 1);
  EXPECT_EQ(below->clicks, 1);
}

TEST_F(UiSystemTest, TouchesSkipHiddenCollapsedAndNonTargetElements) {
  auto* back = PlaceImage(canvas, "Back", {640, 360}, {400, 400})->AddComponent<ClickCounter>();
  GameObject* hidden = PlaceImage(canvas, "Hidden", {640, 360}, {100, 100});
  hidden->AddComponent<ClickCounter>();
  hidden->SetActive(false);
  GameObject* popping = PlaceImage(canvas, "PoppingIn", {640, 360}, {100, 100});
  popping->AddComponent<ClickCounter>();
  // Still active, but with zero scale it covers no pixel, not even the one at its centre.
  popping->transform()->SetLocalScale({0, 0, 0});
  GameObject* decoration = PlaceImage(canvas, "Decoration", {640, 360}, {100, 100});
  // The last sibling is in front of everything here, so the tap reaches Back only if this one lets
  // it through.
  decoration->GetComponent<Image>()->raycastTarget = false;

  Tap(0, {640, 360});
  Frame();
  EXPECT_EQ(back->clicks, 1);
}

TEST_F(UiSystemTest, EventsBubbleUpToTheParentThatHandlesThem) {
  // The label of a button is hit first; the button behind it handles the click.
  GameObject* button = PlaceImage(canvas, "Play", {640, 360}, {200, 80});
  auto* counter = button->AddComponent<ClickCounter>();
  // Centred on the button, at window (640, 360), the label lies right under the tap and has no
  // click handler of its own.
  PlaceImage(button, "Label", {100, 40}, {180, 60});
  Tap(0, {640, 360});
  Frame();
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(UiSystemTest, DragFollowsTheHeldPointer) {
  auto* drag = PlaceImage(canvas, "Handle", {640, 360}, {100, 100})->AddComponent<DragRecorder>();
  Touch(0, {640, 360}, true);
  Frame();
  Touch(0, {660, 360}, true);
  Frame();
  Frame();  // standing still is not a drag
  // Well outside the handle, which ends at x = 690; the drag continues because the press chose its
  // target. The press position itself is not reported as a drag.
  Touch(0, {900, 100}, true);
  Frame();
  EXPECT_THAT(drag->drags, ElementsAre(Vector2(660, 360), Vector2(900, 100)));
}

TEST_F(UiSystemTest, LivePointersThatVanishAreCancelled) {
  auto* hold = PlaceImage(canvas, "Forward", {640, 360}, {100, 100})->AddComponent<HoldRecorder>();
  auto* clicks = hold->gameObject()->AddComponent<ClickCounter>();
  std::vector<PointerSample> live{{-1, {640, 360}, true, false}};
  // The list is captured by reference, so changing it changes what the next frame reads.
  ui->SetPointerSource([&](std::vector<PointerSample>& out) { out = live; });
  Frame();
  EXPECT_EQ(hold->buttonPressed, 1);
  live.clear();  // the window lost focus with the button down
  Frame();
  // The pointer was last over the button, yet its disappearance sends a release without a click.
  EXPECT_EQ(hold->buttonPressed, 0);
  EXPECT_EQ(clicks->clicks, 0);
}

// The UI keeps each element's place between frames and works it out again only for what
// changed: after any change of a layout, a Transform, the window or the hierarchy, what it hits and
// where it puts Transforms must match a fresh walk up the parents (RectTransform::geometry).
TEST_F(UiSystemTest, KeptPlacesFollowEveryChangeOfLayout) {
  GameObject* panel = Place(canvas, "Panel", {640, 360}, {600, 400});
  GameObject* button = PlaceImage(panel, "Button", {100, 100}, {80, 60});
  auto* rect = button->GetComponent<RectTransform>();
  auto* panelRect = panel->GetComponent<RectTransform>();
  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  // The changes pile up: each is applied on top of all those before it, so their order matters and
  // the kept places have to survive the whole chain. The first, empty one checks the starting
  // layout.
  const Change changes[] = {
      {"nothing", [] {}},
      {"the panel moving", [&] { panelRect->anchoredPosition += Vector2(37, -12); }},
      {"the panel growing",
       [&] {
         panelRect->sizeDelta = {700, 500};
       }},
      {"the button's pivot",
       [&] {
         rect->pivot = {0, 1};
       }},
      {"the button's anchors",
       [&] {
         rect->anchorMin = {0.2f, 0.5f};
         rect->anchorMax = {0.3f, 0.9f};
       }},
      {"the panel turning",
       [&] {
         panel->transform()->SetLocalEulerAngles({0, 0, 30});
       }},
      {"the button shrinking",
       [&] {
         button->transform()->SetLocalScale({0.5f, 2, 1});
       }},
      {"the window",
       [&] {
         ui->SetScreenSize({1920, 1080});
       }},
      {"the button hung on the canvas",
       [&] { button->transform()->SetParent(canvas->transform(), false); }},
      {"the button hung back", [&] { button->transform()->SetParent(panel->transform(), false); }},
  };
  for (const Change& change : changes) {
    change.apply();
    // Lets the system bring its kept places and the Transforms up to date before they are
    // compared.
    Frame();
    const RectGeometry fresh = rect->geometry();
    // The middle of the rect, not local (0, 0), which moves to a corner once the pivot changes.
    const Vector2 centre = fresh.LocalToScreen((fresh.localMin() + fresh.localMax()) * 0.5f);
    EXPECT_EQ(ui->Raycast(centre), button->GetComponent<Graphic>()) << "after " << change.what;
    // The added 2 matters after the pivot becomes (0, 1): localMax.y is then 0, and scaling by 1.2
    // alone would stay on the edge.
    const Vector2 outside = fresh.LocalToScreen(fresh.localMax() * 1.2f + Vector2(2));
    EXPECT_NE(ui->Raycast(outside), button->GetComponent<Graphic>()) << "after " << change.what;
    const Vector3 pivot = button->transform()->position();
    // Local (0, 0) is the pivot, the point that the Transform reports; its y is flipped below
    // because Transforms count from the window's bottom.
    const Vector2 expected = fresh.LocalToScreen({0, 0});
    EXPECT_NEAR(pivot.x, expected.x, 1e-2f) << "after " << change.what;
    EXPECT_NEAR(pivot.y, ui->screenSize().y - expected.y, 1e-2f) << "after " << change.what;
  }
}

TEST_F(UiSystemTest, DrawsCanvasesBackToFrontThroughTheOverlay) {
  GameObject* overlay = MakeCanvas("Overlay", 1);
  PlaceImage(overlay, "Front", {640, 360}, {10, 10})->GetComponent<Image>()->color = {0, 0, 1, 1};
  PlaceImage(canvas, "Back", {640, 360}, {10, 10})->GetComponent<Image>()->color = {1, 0, 0, 1};
  GameObject* hidden = PlaceImage(canvas, "Hidden", {640, 360}, {10, 10});
  hidden->SetActive(false);
  // Scene order now contradicts sorting order, so drawing by scene order would put the blue image
  // at the back.
  overlay->transform()->SetSiblingIndex(0);

  Draw2D::SetCapturing(true);
  // Throws away batches left from before, so that only this frame's are counted.
  Draw2D::TakeBatches();
  Frame();
  const std::vector<Draw2DBatch> batches = Draw2D::TakeBatches();
  Draw2D::SetCapturing(false);
  // One batch for each visible image; the hidden one adds none.
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].vertices[0].color, Color(1, 0, 0, 1));
  EXPECT_EQ(batches[1].vertices[0].color, Color(0, 0, 1, 1));
  for (const Vertex2D& v : batches[0].vertices) {
    // Half of the 10-unit side, so every corner lies 5 pixels from the centre on both axes.
    EXPECT_NEAR(std::abs(v.position.x - 640), 5, 1e-3f);
    EXPECT_NEAR(std::abs(v.position.y - 360), 5, 1e-3f);
  }
}

}  // namespace

SPOKES_REGISTER_COMPONENT(ClickCounter);
SPOKES_REGISTER_COMPONENT(DragRecorder);

}  // namespace spokes::ui_test
