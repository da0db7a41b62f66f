/*
 * Builds each object around a Transform made in its constructor, attaches further components and
 * reports changes to the engine. Create has a scene own the object before activating it, and
 * AddComponent stores a component before the engine hears of it. The finders share one walk over
 * loaded objects and differ in whether the callback ends it early.
 */
#include "engine/core/GameObject.h"

#include "engine/log/Log.h"

#include "engine/core/Engine.h"

namespace spokes {

GameObject::GameObject() {
  // Wired by hand, since AddComponent refuses a Transform. Pushed first, it takes slot 0, and
  // transform_ stays valid when the vector grows because only the unique_ptr moves.
  auto t = std::make_unique<Transform>();
  t->gameObject_ = this;
  t->transform_ = t.get();
  t->classIndex();
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
  Engine& e = Engine::Current();
  if (!scene) scene = e.activeScene();
  if (!scene) scene = &e.CreateScene("Untitled");
  GameObject* go = scene->NewObject(name);
  // During engine construction this step is skipped, so the caller gets an object not yet
  // activated.
  if (!e.constructing()) e.Activate(*go);
  return go;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  if (!c) return nullptr;
  // A refused component is destroyed on return, because c still owns it.
  if (c->As<Transform>()) {
    Log::Error("AddComponent: '{}' already has its Transform", name);
    return nullptr;
  }
  c->gameObject_ = this;
  c->transform_ = transform_;
  c->classIndex();  // while it is whole: a look-up from a destructor must not see a base class
  Component* raw = c.get();
  components_.push_back(std::move(c));
  Engine::Current().OnComponentAdded(*raw);
  return raw;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Engine::Current().OnHierarchyChanged(*this);
}

GameObject* GameObject::Find(const std::string& name) {
  GameObject* found = nullptr;
  detail::VisitLoadedObjects(false, [&](GameObject& go) {
    if (go.name == name) found = &go;
    return found == nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  detail::VisitLoadedObjects(false, [&](GameObject& go) {
    if (go.tag == tag) found = &go;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  detail::VisitLoadedObjects(false, [&](GameObject& go) {
    if (go.tag == tag) out.push_back(&go);
    return true;
  });
  return out;
}

}  // namespace spokes
