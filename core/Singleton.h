#pragma once
// Singleton<T>: base of scene components of which one object serves the whole game. The first
// object created registers itself; later duplicates remove their component (not their object).
// Instance() never creates anything: when nothing live is registered it searches the loaded
// scenes and registers what it finds, possibly nothing.
#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"

namespace spokes {

template <class T>
class Singleton : public Behaviour {
 public:
  // Set in the scene file: detach the object from its parent and keep it across scene changes.
  bool dontDestroyOnLoad = false;

  static T* Instance() {
    if (!instance_) instance_ = FindObjectOfType<T>();
    return instance_.get();
  }
  // The registered object as it stands, without searching (none when it was destroyed).
  static T* registered() { return instance_.get(); }

  void Fields(FieldVisitor& v) override {
    Behaviour::Fields(v);
    v.Field("dontDestroyOnLoad", dontDestroyOnLoad);
  }

 protected:
  // Derived classes that override these call them first.
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!instance_) {
      instance_ = self;
    } else if (instance_.get() != self) {
      Destroy(this);
    }
    if (dontDestroyOnLoad) {
      transform()->SetParent(nullptr);
      DontDestroyOnLoad(gameObject());
    }
  }
  // Destroying any component of T, even a rejected duplicate, clears the registration; the next
  // Instance() finds the survivor again.
  void OnDestroy() override {
    if (instance_) instance_ = nullptr;
  }

 private:
  static inline Ref<T> instance_;
};

}  // namespace spokes
