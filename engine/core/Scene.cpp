/*
 * Keeps game objects owned in objects_ and top-level Transforms as plain pointers in roots_.
 * NewObject adds to both and Release removes from both, while Adopt and MoveSubtree change
 * ownership only, so their caller must keep roots_ right.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace spokes {

Scene::~Scene() {
  // Children before parents is not required: objects hold no owning pointers to each other.
  roots_.clear();
  objects_.clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (Transform* t : roots_) out.push_back(t->gameObject());
  return out;
}

GameObject* Scene::NewObject(const std::string& name) {
  auto go = std::make_unique<GameObject>();
  go->name = name;
  go->scene_ = this;
  GameObject* raw = go.get();
  objects_.push_back(std::move(go));
  roots_.push_back(raw->transform());
  // Inactive until activated, but already met by look-ups that include inactive objects.
  if (Engine* e = Engine::CurrentOrNull()) e->MarkStructureChanged();
  return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& go) {
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == &go; });
  // Null tells the caller that this scene does not own go, and nothing has changed.
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  // Does nothing for an object that has a parent, as only top-level Transforms are listed.
  std::erase(roots_, go.transform());
  return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
  go->scene_ = this;
  objects_.push_back(std::move(go));
}

void Scene::MoveSubtree(GameObject& go, Scene& from, Scene& to) {
  auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == &go; });
  if (it != from.objects_.end()) {
    std::unique_ptr<GameObject> owned = std::move(*it);
    from.objects_.erase(it);
    to.Adopt(std::move(owned));
  }
  // Adopt has already set this for a moved object; one not found in from gets it here, and its
  // children are still visited.
  go.scene_ = &to;
  // Each descendant costs a linear search of from: moving 10 objects out of 1000 checks up to
  // about 10,000 entries.
  for (Transform* child : go.transform()->children()) MoveSubtree(*child->gameObject(), from, to);
}

}  // namespace spokes
