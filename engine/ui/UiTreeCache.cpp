#include "engine/ui/UiTreeCache.h"

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace spokes {
namespace {

// Where an object sits in the loaded scenes, as the walk of every scene would meet it: the
// scene's place in load order, then the object's sibling index at each level from its root.
// None when the object is in no scene the engine has loaded.
std::optional<std::vector<size_t>> HierarchyPath(const GameObject& go,
                                                 const std::vector<Scene*>& scenes) {
  std::vector<size_t> path;
  const Transform* t = go.transform();
  for (; t->parent(); t = t->parent()) {
    const auto& siblings = t->parent()->children();
    path.push_back(
        static_cast<size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
  }
  const Scene* scene = t->gameObject()->scene();
  const auto s = std::find(scenes.begin(), scenes.end(), scene);
  if (!scene || s == scenes.end()) return std::nullopt;
  const auto& roots = scene->roots();
  const auto r = std::find(roots.begin(), roots.end(), t);
  if (r == roots.end()) return std::nullopt;
  path.push_back(static_cast<size_t>(r - roots.begin()));
  path.push_back(static_cast<size_t>(s - scenes.begin()));
  std::reverse(path.begin(), path.end());
  return path;
}

// Showing objects under a canvas, parents before children, siblings in order.
void Collect(GameObject& go, int parent, std::vector<UiNode>& nodes) {
  if (!go.activeInHierarchy() || go.IsDestroyPending()) return;
  const int index = static_cast<int>(nodes.size());
  UiNode& node = nodes.emplace_back();
  node.object = &go;
  node.parent = parent;
  node.rect = go.GetComponent<RectTransform>();
  node.laidOut = parent < 0 || (node.rect && nodes[static_cast<size_t>(parent)].laidOut);
  node.graphics = go.GetComponents<Graphic>();
  node.grids = go.GetComponents<GridLayoutGroup>();
  node.sliders = go.GetComponents<Slider>();
  node.selectables = go.GetComponents<Selectable>();
  for (Transform* child : go.transform()->children()) Collect(*child->gameObject(), index, nodes);
}

}  // namespace

const std::vector<UiCanvasTree>& UiTreeCache::Trees(const Engine& engine) {
  if (engine_ != &engine || structureVersion_ != engine.structureVersion() ||
      canvasVersion_ != Canvas::enabledCanvasesVersion())
    Rebuild(engine);
  return trees_;
}

void UiTreeCache::Rebuild(const Engine& engine) {
  engine_ = &engine;
  structureVersion_ = engine.structureVersion();
  canvasVersion_ = Canvas::enabledCanvasesVersion();
  ++rebuilds_;
  trees_.clear();
  const std::vector<Scene*> scenes = engine.loadedScenes();
  std::vector<std::pair<std::vector<size_t>, Canvas*>> found;
  for (Canvas* c : Canvas::enabledCanvases()) {
    if (!c->isActiveAndEnabled() || c->IsDestroyPending() || !c->isRootCanvas()) continue;
    auto path = HierarchyPath(*c->gameObject(), scenes);
    if (!path) continue;
    // Two canvases on one object come in the order of its components.
    const auto& parts = c->gameObject()->components();
    path->push_back(static_cast<size_t>(
        std::find_if(parts.begin(), parts.end(), [&](const auto& p) { return p.get() == c; }) -
        parts.begin()));
    found.emplace_back(std::move(*path), c);
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [path, canvas] : found) {
    UiCanvasTree& tree = trees_.emplace_back();
    tree.canvas = canvas;
    Collect(*canvas->gameObject(), -1, tree.nodes);
  }
}

}  // namespace spokes
