#pragma once
// GameObject: a named, tagged node of a scene with a Transform and an ordered list of components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace spokes {

class Scene;

class GameObject : public Object {
 public:
  static constexpr const char* kTypeName = "GameObject";

  // A new empty active object at the root of `scene` (the active scene when null).
  static GameObject* Create(const std::string& name = "GameObject", Scene* scene = nullptr);

  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs Awake (first time) and OnEnable of the components at once; deactivating runs
  // OnDisable and stops their routines. Parents before children in both directions.
  void SetActive(bool value);
  bool CompareTag(const std::string& t) const { return tag == t; }

  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  Component* AddComponent(std::unique_ptr<Component> c);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto t = c->As<T>(); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto t = c->As<T>(); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
      if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // First active object with this name / tag in the loaded scenes (load order, hierarchy order).
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  GameObject();
  ~GameObject() override;

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto t = c->As<T>(); t && !c->IsDestroyPending()) out.push_back(t);
    for (Transform* child : transform_->children())
      child->gameObject()->CollectInChildren(out, includeInactive);
  }

  // This object and every one above it may now hold a component with a frame hook below.
  void ForgetHooklessBelow() {
    for (GameObject* go = this; go && go->hooklessBelow_;) {
      go->hooklessBelow_ = false;
      Transform* parent = go->transform_->parent();
      go = parent ? parent->gameObject() : nullptr;
    }
  }

  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  // No component here or below has a frame hook: found by the engine's walk for its hook lists,
  // which then passes the subtree over. If it holds for an object, it holds for all below it.
  bool hooklessBelow_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  std::vector<std::unique_ptr<Component>> components_;  // [0] is the Transform
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace spokes
