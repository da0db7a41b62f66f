#pragma once
// Component: the unit of game behaviour attached to a GameObject. The engine calls its hooks in
// the order written above Engine::Frame; a component never calls its own hooks.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ClassCast.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"

namespace spokes {

class GameObject;
class Transform;
class Collider;
struct Collision;
class FieldVisitor;

// Declares the class's registered name; pair it with SPOKES_REGISTER_COMPONENT in the .cpp.
// It also tells the frame loop which of the per-frame hooks the class (or a class between it and
// Component) overrides; a class derived from it without the macro of its own gets every hook.
#define SPOKES_COMPONENT(T)                                                                      \
 public:                                                                                         \
  static constexpr const char* kTypeName = #T;                                                   \
  const char* TypeName() const override {                                                        \
    return #T;                                                                                   \
  }                                                                                              \
  uint8_t FrameHooks() const override {                                                          \
    if (typeid(*this) != typeid(T)) return ::spokes::kEveryFrameHook;                            \
    using Plain = void (::spokes::Component::*)();                                               \
    return (std::is_same_v<decltype(&T::FixedUpdate), Plain> ? 0 : ::spokes::kFixedUpdateHook) | \
           (std::is_same_v<decltype(&T::Update), Plain> ? 0 : ::spokes::kUpdateHook) |           \
           (std::is_same_v<decltype(&T::LateUpdate), Plain> ? 0 : ::spokes::kLateUpdateHook);    \
  }                                                                                              \
                                                                                                 \
 private:

// The per-frame hooks, as bits of Component::FrameHooks.
enum FrameHook : uint8_t {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kEveryFrameHook = 7,
};

class Component : public Object {
 public:
  static constexpr const char* kTypeName = "Component";
  virtual const char* TypeName() const { return kTypeName; }
  // The per-frame hooks the class has (FrameHook bits): the frame loop calls no other. Classes
  // declared with SPOKES_COMPONENT work it out; any other class is called for all of them.
  virtual uint8_t FrameHooks() const { return kEveryFrameHook; }

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const { return transform_; }
  const std::string& tag() const;
  bool CompareTag(const std::string& t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);  // OnEnable / OnDisable follow at once when live
  bool isActiveAndEnabled() const { return enabledState_; }

  // This component as a T (a class it is, or an interface it has), or nullptr: dynamic_cast's
  // answer at the cost of a table read (see ClassCast).
  template <class T>
  T* As() {
    return ClassCast<T>(this, classIndex());
  }
  template <class T>
  const T* As() const {
    return ClassCast<const T>(this, classIndex());
  }
  // The index of its exact class, fixed when it is attached to its object.
  ClassIndex classIndex() const {
    if (classIndex_ == kNoClassIndex) classIndex_ = ClassIndexOf(typeid(*this));
    return classIndex_;
  }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // The fields a scene file sets and Instantiate copies. Overrides call their base first.
  virtual void Fields(FieldVisitor& v);

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  virtual void OnCollisionEnter(Collision& collision) { (void)collision; }
  virtual void OnCollisionExit(Collision& collision) { (void)collision; }

  // Resumable routines owned by this component. The routine runs at once up to its first wait.
  // Deactivating the object stops them; disabling the component does not.
  CoroutineHandle StartCoroutine(Routine routine, std::string debugName = {});
  void StopCoroutine(const CoroutineHandle& handle);
  void StopAllCoroutines();

  // Delayed calls in game time (they stand still while the time scale is 0).
  void Invoke(const std::string& method, float delay);
  void Invoke(std::function<void()> fn, float delay, const std::string& name = {});
  void InvokeRepeating(const std::string& method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking(const std::string& method) const;

  bool hasAwoken() const { return awoken_; }
  bool hasStarted() const { return started_; }

 private:
  friend class GameObject;
  friend class Engine;
  // FrameHooks(), asked of the component once and kept.
  uint8_t KnownFrameHooks() {
    if (frameHooks_ == 0xff) frameHooks_ = FrameHooks();
    return frameHooks_;
  }
  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // its object's, kept here: asked for all the time
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // OnEnable has run without a matching OnDisable
  bool queuedForStart_ = false;
  uint8_t frameHooks_ = 0xff;  // FrameHooks(), asked once (0xff: not yet)
  mutable ClassIndex classIndex_ = kNoClassIndex;
};

// Base class of game scripts (the engine draws no distinction beyond the name).
class Behaviour : public Component {
 public:
  static constexpr const char* kTypeName = "Behaviour";
  const char* TypeName() const override { return kTypeName; }
};

}  // namespace spokes
