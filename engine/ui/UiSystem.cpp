#include "engine/ui/UiSystem.h"

#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/InputPointers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace spokes {
namespace {

// Where each node of a canvas sits, parents first: the chain of rects RectTransform::geometry
// walks up, worked out for the whole canvas at once. A node whose layout and whose parent's place
// are as they were keeps its place, so a canvas that does not change costs no trigonometry.
void Place(const UiCanvasTree& tree, const RectGeometry& screen) {
  const bool screenMoved = !tree.placedOnce || !(tree.placedIn == screen);
  tree.placedIn = screen;
  tree.placedOnce = true;
  for (const UiNode& node : tree.nodes) {
    if (!node.laidOut || node.parent < 0) {
      node.placed = screen;
      node.moved = screenMoved;
      continue;
    }
    const UiNode& parent = tree.nodes[static_cast<size_t>(node.parent)];
    const RectLayout layout = node.rect->layout();
    node.moved = parent.moved || !(layout == node.placedFrom);
    if (!node.moved) continue;
    node.placedFrom = layout;
    node.placed = parent.placed.Child(layout);
  }
}

// Puts each UI object's Transform where its layout places it: a canvas is scaled by its scale
// factor at the origin, every element sits at its pivot in its parent's units. World positions
// of UI objects then are window pixels from the bottom-left corner, y up. Nodes come parents
// first, so each one's parent geometry is known when it is reached.
void SyncTransforms(const UiCanvasTree& tree, const RectGeometry& screen, float scaleFactor) {
  Place(tree, screen);
  for (const UiNode& node : tree.nodes) {
    if (!node.laidOut) continue;
    Transform* t = node.object->transform();
    if (node.parent < 0) {
      const Vector3 scale{scaleFactor, scaleFactor, 1};
      if (t->localPosition() != Vector3(0)) t->SetLocalPosition(Vector3(0));
      if (t->localScale() != scale) t->SetLocalScale(scale);
      continue;
    }
    const RectGeometry& parent = tree.nodes[static_cast<size_t>(node.parent)].placed;
    const Vector2 p = parent.ChildPivot(node.placedFrom);
    const Vector3 local{p.x, p.y, t->localPosition().z};
    if (t->localPosition() != local) t->SetLocalPosition(local);
  }
}

}  // namespace

UiSystem::UiSystem() : source_(ReadInputPointers) {}

void UiSystem::SetScreenSize(Vector2 pixels) {
  if (pixels.x <= 0 || pixels.y <= 0) {
    Log::Warn("UiSystem: ignoring a window size of {}x{}", pixels.x, pixels.y);
    return;
  }
  screenSize_ = pixels;
  followScreen_ = false;
}

void UiSystem::InjectPointer(int id, Vector2 position, bool down) {
  injected_.push_back({id, position, down, false});
}

void UiSystem::CancelPointer(int id) {
  injected_.push_back({id, {0, 0}, false, true});
}

std::vector<const UiCanvasTree*> UiSystem::TreesInDrawOrder() const {
  std::vector<const UiCanvasTree*> trees;
  const Engine* engine = Engine::CurrentOrNull();
  if (!engine) return trees;
  for (const UiCanvasTree& tree : trees_.Trees(*engine))
    if (tree.canvas->isActiveAndEnabled()) trees.push_back(&tree);
  // sortingOrder is a plain field that may change any frame, so the order is sorted every time.
  std::stable_sort(trees.begin(), trees.end(), [](const UiCanvasTree* a, const UiCanvasTree* b) {
    return a->canvas->sortingOrder < b->canvas->sortingOrder;
  });
  return trees;
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> canvases;
  for (const UiCanvasTree* tree : TreesInDrawOrder()) canvases.push_back(tree->canvas);
  return canvases;
}

std::vector<Graphic*> UiSystem::GraphicsInDrawOrder() const {
  std::vector<Graphic*> graphics;
  for (const UiCanvasTree* tree : TreesInDrawOrder())
    for (const UiNode& node : tree->nodes)
      for (Graphic* g : node.graphics)
        if (g->isActiveAndEnabled()) graphics.push_back(g);
  return graphics;
}

Graphic* UiSystem::Raycast(Vector2 screen) const {
  // GraphicsInDrawOrder() from the front, with each canvas placed once rather than every
  // graphic's rect worked out up its parents.
  const std::vector<const UiCanvasTree*> trees = TreesInDrawOrder();
  for (auto t = trees.rbegin(); t != trees.rend(); ++t) {
    const UiCanvasTree& tree = **t;
    Place(tree, RectGeometry::Screen(Canvas::screenSize(), tree.canvas->scaleFactor()));
    for (size_t i = tree.nodes.size(); i-- > 0;) {
      const UiNode& node = tree.nodes[i];
      for (auto g = node.graphics.rbegin(); g != node.graphics.rend(); ++g) {
        if (!(*g)->isActiveAndEnabled()) continue;
        const bool placed = node.laidOut && node.rect;
        if (placed ? (*g)->Raycast(screen, node.placed) : (*g)->Raycast(screen)) return *g;
      }
    }
  }
  return nullptr;
}

void UiSystem::RefreshLayout() {
  // Nothing below changes what the trees hold (no game code runs), so they stay valid throughout.
  for (const UiCanvasTree* tree : TreesInDrawOrder()) {
    for (const UiNode& node : tree->nodes) {
      for (GridLayoutGroup* grid : node.grids)
        if (grid->isActiveAndEnabled()) grid->SetLayout();
      for (Slider* slider : node.sliders) slider->UpdateVisuals();
      for (Selectable* s : node.selectables) s->RefreshTint();
    }
    const float scale = tree->canvas->scaleFactor();
    SyncTransforms(*tree, RectGeometry::Screen(screenSize_, scale), scale);
  }
}

void UiSystem::ProcessPointers() {
  PointerDispatcher::Raycaster raycast = [this](Vector2 p) -> GameObject* {
    Graphic* g = Raycast(p);
    return g ? g->gameObject() : nullptr;
  };
  if (source_) {
    std::vector<PointerSample> samples;
    source_(samples);
    std::vector<int> listed;
    for (const PointerSample& s : samples) {
      dispatcher_.Process(s, raycast);
      listed.push_back(s.id);
    }
    // A pointer the source held last frame and no longer lists was taken away (focus lost).
    for (int id : fromSource_)
      if (std::find(listed.begin(), listed.end(), id) == listed.end() && dispatcher_.IsHeld(id))
        dispatcher_.Process({id, {0, 0}, false, true}, raycast);
    fromSource_.clear();
    for (const PointerSample& s : samples)
      if (dispatcher_.IsHeld(s.id)) fromSource_.push_back(s.id);
  }
  while (!injected_.empty()) {
    const PointerSample s = injected_.front();
    injected_.pop_front();
    dispatcher_.Process(s, raycast);
  }
}

void UiSystem::OnLateUpdate() {
  // The window's size, kept by the windowed backend (headless: the 1280x720 reference).
  if (followScreen_) screenSize_ = Vector2(Screen::width(), Screen::height());
  RefreshLayout();
  ProcessPointers();
}

void UiSystem::Draw() {
  for (Graphic* g : GraphicsInDrawOrder()) {
    g->BuildScreenMesh(scratch_);
    if (!scratch_.indices.empty())
      Draw2D::Submit(scratch_.vertices, scratch_.indices, g->mainTexture());
  }
}

void UiSystem::OnRender() {
  RefreshLayout();  // presses this frame changed tints; handlers may have shown panels
  // Without a renderer taking the overlay (headless runs) the triangles would only be dropped.
  if (Draw2D::capturing()) Draw();
}

}  // namespace spokes
