// The UI keeps its canvases and what shows under them between frames; these pin that what it
// keeps follows every change a game makes mid-frame, in the order a walk of the scenes would give.
#include <gmock/gmock.h>

#include <functional>

#include "tests/engine/ui/UiFixture.h"

namespace spokes::ui_test {
namespace {

using ::testing::ElementsAre;

// Tests compare object names with the lists the UI returns. The fixture's own canvas, named
// "Canvas", is part of the expected orders.
class CanvasOrderTest : public UiTest {
 protected:
  // The names of the root canvases in draw order.
  std::vector<std::string> Order() const {
    // The list is asked for directly, without running a frame, so a test can check it right after
    // a change.
    std::vector<std::string> names;
    for (Canvas* c : ui->CanvasesInDrawOrder()) names.push_back(c->gameObject()->name);
    return names;
  }
  std::vector<std::string> Graphics() const {
    std::vector<std::string> names;
    for (Graphic* g : ui->GraphicsInDrawOrder()) names.push_back(g->gameObject()->name);
    return names;
  }
};

TEST_F(CanvasOrderTest, CanvasesFollowChangesMadeBetweenAndDuringFrames) {
  // Each change receives the fresh root canvases A and B, and order is what must be listed both
  // straight after the change and one frame later.
  struct Case {
    const char* what;
    std::function<void(GameObject* a, GameObject* b)> change;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"as made", [](GameObject*, GameObject*) {}, {"Canvas", "A", "B"}},
      {"destroyed: gone at once", [](GameObject* a, GameObject*) { Destroy(a); }, {"Canvas", "B"}},
      {"hidden", [](GameObject* a, GameObject*) { a->SetActive(false); }, {"Canvas", "B"}},
      {"switched off",
       [](GameObject* a, GameObject*) { a->GetComponent<Canvas>()->SetEnabled(false); },
       {"Canvas", "B"}},
      // Enabled again after B, it still draws in its place in the scene, before B.
      {"hidden and shown again",
       [](GameObject* a, GameObject*) {
         a->SetActive(false);
         a->SetActive(true);
       },
       {"Canvas", "A", "B"}},
      {"moved first",
       [](GameObject*, GameObject* b) { b->transform()->SetSiblingIndex(0); },
       {"B", "Canvas", "A"}},
      {"sorting order raised",
       [](GameObject* a, GameObject*) { a->GetComponent<Canvas>()->sortingOrder = 3; },
       {"Canvas", "B", "A"}},
      {"put under another canvas: no longer a root",
       [this](GameObject* a, GameObject*) {
         a->transform()->SetParent(canvas->transform(), false);
       },
       {"Canvas", "B"}},
      {"a new one before them all",
       [this](GameObject*, GameObject*) { MakeCanvas("New")->transform()->SetSiblingIndex(0); },
       {"New", "Canvas", "A", "B"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* a = MakeCanvas("A");
    GameObject* b = MakeCanvas("B");
    // A and B are recorded up front because a hidden, disabled or nested canvas is absent from the
    // draw order and the cleanup below would miss it.
    std::vector<Ref<GameObject>> made{a, b};  // a case may free them
    Frame();
    // Stops the test if the starting order is wrong, since the expected result of each case builds
    // on it.
    ASSERT_THAT(Order(), ElementsAre("Canvas", "A", "B"));
    c.change(a, b);
    // Checked before any frame runs, so a list refreshed only at the start of a frame would fail
    // here. The second check shows that the frame does not undo the result.
    EXPECT_EQ(Order(), c.order);
    Frame();
    EXPECT_EQ(Order(), c.order);
    // Picks up canvases that a case made itself, such as "New". This can list A and B twice and
    // also adds the fixture's canvas, which the loop below leaves alive.
    for (Canvas* other : ui->CanvasesInDrawOrder()) made.emplace_back(other->gameObject());
    for (const Ref<GameObject>& go : made)
      if (go && go.get() != canvas) Destroy(go.get());
    Frame();
    ASSERT_THAT(Order(), ElementsAre("Canvas"));
  }
}

TEST_F(CanvasOrderTest, ScenesDrawInLoadOrderAndAnUnloadedOneIsGone) {
  Scene& later = engine.CreateScene("Later");
  // Other is made before First but in the later scene. It still comes last, so scene order
  // outweighs creation order.
  GameObject* other = GameObject::Create("Other", &later);
  other->AddComponent<RectTransform>();
  other->AddComponent<Canvas>();
  GameObject* first = MakeCanvas("First");  // in the first scene, made after Other
  Frame();
  EXPECT_THAT(Order(), ElementsAre("Canvas", "First", "Other"));
  // The scene's canvas must leave the list at once, with no frame in between.
  engine.UnloadScene(later);
  EXPECT_THAT(Order(), ElementsAre("Canvas", "First"));
  Destroy(first);
  EXPECT_THAT(Order(), ElementsAre("Canvas"));
}

TEST_F(CanvasOrderTest, AnotherEnginesCanvasesAreNotThisOnes) {
  {
    // The inner engine lives only inside this block, so the last check also covers the outer UI
    // after another engine has come and gone.
    Engine inner;
    inner.CreateScene("Inner");
    auto* innerUi = inner.AddSystem(std::make_unique<UiSystem>());
    // No scene is given. The object lands in the inner engine's scene, as the list below confirms.
    GameObject* go = GameObject::Create("InnerCanvas");
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    std::vector<std::string> names;
    for (Canvas* c : innerUi->CanvasesInDrawOrder()) names.push_back(c->gameObject()->name);
    EXPECT_THAT(names, ElementsAre("InnerCanvas"));
  }
  EXPECT_THAT(Order(), ElementsAre("Canvas"));
}

TEST_F(CanvasOrderTest, GraphicsFollowWhatShowsUnderTheCanvases) {
  // The expected order is depth first: Panel, then its child Icon, then Panel's next sibling Bar.
  GameObject* panel = PlaceImage(canvas, "Panel", {640, 360}, {400, 400});
  GameObject* icon = PlaceImage(panel, "Icon", {200, 200}, {50, 50});
  PlaceImage(canvas, "Bar", {640, 50}, {1280, 100});
  Frame();
  EXPECT_THAT(Graphics(), ElementsAre("Panel", "Icon", "Bar"));

  // Disabling an Image removes just that graphic, while deactivating Panel further down takes its
  // child Icon away too.
  icon->GetComponent<Image>()->SetEnabled(false);
  EXPECT_THAT(Graphics(), ElementsAre("Panel", "Bar"));
  icon->GetComponent<Image>()->SetEnabled(true);
  panel->SetActive(false);
  EXPECT_THAT(Graphics(), ElementsAre("Bar"));
  panel->SetActive(true);
  // Index 1 puts Panel after Bar, and Icon moves along with its parent.
  panel->transform()->SetSiblingIndex(1);
  EXPECT_THAT(Graphics(), ElementsAre("Bar", "Panel", "Icon"));
  PlaceImage(icon, "Badge", {10, 10}, {5, 5});
  EXPECT_THAT(Graphics(), ElementsAre("Bar", "Panel", "Icon", "Badge"));
  // Only the Image component is destroyed. The Panel object stays active, so its descendants Icon
  // and Badge are still drawn.
  Destroy(panel->GetComponent<Image>());
  EXPECT_THAT(Graphics(), ElementsAre("Bar", "Icon", "Badge"));
  Frame();
  EXPECT_THAT(Graphics(), ElementsAre("Bar", "Icon", "Badge"));
}

TEST_F(CanvasOrderTest, AnElementShownByAPressTakesTheNextTouchInTheSameFrame) {
  // The first tap's handler shows a dialog over the button; the second tap lands on the dialog.
  struct ShowOnClick : public Component, public IPointerClickHandler {
    // Must be set before the first click, because the handler dereferences it without a check.
    GameObject* target = nullptr;
    void OnPointerClick(const PointerEventData&) override { target->SetActive(true); }
  };
  GameObject* button = PlaceImage(canvas, "Button", {640, 360}, {200, 80});
  // Made after the button, so it is drawn on top and covers it once shown.
  GameObject* dialog = PlaceImage(canvas, "Dialog", {640, 360}, {300, 300});
  auto* dialogHold = dialog->AddComponent<HoldRecorder>();
  dialog->SetActive(false);
  button->AddComponent<ShowOnClick>()->target = dialog;
  Frame();
  // Both touches are queued before a single frame. The second must be hit-tested after the first
  // one's click handler has run, or it would land on the button.
  Tap(0, {640, 360});
  Touch(1, {640, 360}, true);
  Frame();
  // One event, from pointer 1, shows that the first tap did not reach the dialog.
  EXPECT_THAT(dialogHold->events, ElementsAre("down 1"));
}

TEST_F(CanvasOrderTest, TheTreesAreKeptWhileNothingChanges) {
  PlaceImage(canvas, "Panel", {640, 360}, {400, 400});
  Frame();
  // Read after the first frame, so the initial build is not counted.
  const uint64_t before = ui->treeRebuilds();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(ui->treeRebuilds(), before);
  canvas->GetComponent<Canvas>()->sortingOrder = 2;  // a field: read fresh, nothing rebuilt
  Frame();
  EXPECT_EQ(ui->treeRebuilds(), before);
}

}  // namespace
}  // namespace spokes::ui_test
