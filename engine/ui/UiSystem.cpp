#include "engine/ui/UiSystem.h"

#include "engine/render/Screen.h"

#include <algorithm>
#include <functional>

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

// Showing objects of a canvas, parents before children, siblings in order.
void Walk(GameObject& go, const std::function<void(GameObject&)>& visit) {
  if (!go.activeInHierarchy() || go.IsDestroyPending()) return;
  visit(go);
  for (Transform* child : go.transform()->children()) Walk(*child->gameObject(), visit);
}

// Puts each UI object's Transform where its layout places it: a canvas is scaled by its scale
// factor at the origin, every element sits at its pivot in its parent's units. World positions
// of UI objects then are window pixels from the bottom-left corner, y up.
void SyncTransforms(GameObject& go, const RectGeometry& parent, bool isRoot, float scaleFactor) {
  if (!go.activeInHierarchy() || go.IsDestroyPending()) return;
  const auto* rt = go.GetComponent<RectTransform>();
  if (!rt && !isRoot) return;
  Transform* t = go.transform();
  RectGeometry geometry = parent;
  if (isRoot) {
    const Vector3 scale{scaleFactor, scaleFactor, 1};
    if (t->localPosition() != Vector3(0)) t->SetLocalPosition(Vector3(0));
    if (t->localScale() != scale) t->SetLocalScale(scale);
  } else {
    const RectLayout layout = rt->layout();
    const Vector2 p = parent.ChildPivot(layout);
    const Vector3 local{p.x, p.y, t->localPosition().z};
    if (t->localPosition() != local) t->SetLocalPosition(local);
    geometry = parent.Child(layout);
  }
  for (Transform* child : t->children()) SyncTransforms(*child->gameObject(), geometry, false, 1);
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

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

std::vector<Graphic*> UiSystem::GraphicsInDrawOrder() const {
  std::vector<Graphic*> graphics;
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    Walk(*canvas->gameObject(), [&](GameObject& go) {
      for (Graphic* g : go.GetComponents<Graphic>())
        if (g->isActiveAndEnabled()) graphics.push_back(g);
    });
  }
  return graphics;
}

Graphic* UiSystem::Raycast(Vector2 screen) const {
  const std::vector<Graphic*> graphics = GraphicsInDrawOrder();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
    if ((*it)->Raycast(screen)) return *it;
  return nullptr;
}

void UiSystem::RefreshLayout() {
  for (Canvas* canvas : CanvasesInDrawOrder()) {
    Walk(*canvas->gameObject(), [](GameObject& go) {
      for (GridLayoutGroup* grid : go.GetComponents<GridLayoutGroup>())
        if (grid->isActiveAndEnabled()) grid->SetLayout();
      for (Slider* slider : go.GetComponents<Slider>()) slider->UpdateVisuals();
      for (Selectable* s : go.GetComponents<Selectable>()) s->RefreshTint();
    });
    const float scale = canvas->scaleFactor();
    SyncTransforms(*canvas->gameObject(), RectGeometry::Screen(screenSize_, scale), true, scale);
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
  Draw();
}

}  // namespace spokes
