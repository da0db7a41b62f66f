#pragma once
// Object: the base of everything that lives in a scene (game objects and their components).
// Ref<T>: a weak reference to an Object that reads as nullptr once the object is destroyed, so a
// field holding a destroyed component compares equal to "none" everywhere it is held.
#include <cstddef>
#include <memory>
#include <string>

namespace spokes {

class Object;

// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct ObjectHandle {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  std::string name;

  // True from the Destroy call on (destruction itself happens at the end of the frame).
  bool IsDestroyPending() const { return destroyPending_; }
  const std::shared_ptr<ObjectHandle>& Handle() const { return handle_; }

 protected:
  friend class Engine;
  friend class GameObject;
  void MarkDestroyPending() { destroyPending_ = true; }

 private:
  std::shared_ptr<ObjectHandle> handle_;
  bool destroyPending_ = false;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->Handle() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return handle_ && handle_->object ? static_cast<T*>(handle_->object) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  operator T*() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() { handle_.reset(); }

 private:
  std::shared_ptr<ObjectHandle> handle_;
};

template <class T, class U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}
template <class T>
bool operator==(const Ref<T>& a, std::nullptr_t) {
  return a.get() == nullptr;
}

}  // namespace spokes
