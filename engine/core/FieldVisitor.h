#pragma once
// FieldVisitor: one walk over a component's declared fields, used by the scene loader (JSON in),
// Instantiate (copy out and back in) and the debug overlay. A component lists its fields once:
//   void Fields(FieldVisitor& v) override { Base::Fields(v); v.Field("topSpeed", topSpeed); }
// Field types: bool, int, float, double, std::string, vectors, Quaternion, Color, enums, Ref<T>,
// std::shared_ptr<T> of an Asset type, records (a struct with `void Fields(FieldVisitor&)`, or a
// free `ReflectFields(FieldVisitor&, T&)`), and std::vector of any of these.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/MathTypes.h"

namespace spokes {

// Type-erased access to a Ref<T> field.
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  virtual Object* Get() const = 0;
  // Points the field at `target` (a GameObject given to a component field means its component of
  // the field's type). Returns false when the target cannot serve as that type. nullptr clears.
  virtual bool Set(Object* target) = 0;
  virtual const char* TypeName() const = 0;
};

// Type-erased access to a std::shared_ptr<AssetType> field.
class AssetSlot {
 public:
  virtual ~AssetSlot() = default;
  virtual std::shared_ptr<Asset> Get() const = 0;
  virtual bool Set(std::shared_ptr<Asset> a) = 0;  // false when of another type
  virtual std::type_index Type() const = 0;
};

class FieldVisitor;

template <class T>
concept HasFieldsMember = requires(T& t, FieldVisitor& v) {
  t.Fields(v);
};
template <class T>
concept HasReflectFields = requires(T& t, FieldVisitor& v) {
  ReflectFields(v, t);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <class T>
class TypedRefSlot final : public RefSlot {
 public:
  explicit TypedRefSlot(Ref<T>& r) : ref_(r) {}
  Object* Get() const override { return ref_.get(); }
  const char* TypeName() const override { return T::kTypeName; }
  bool Set(Object* target) override {
    if (!target) {
      ref_ = nullptr;
      return true;
    }
    if (auto t = dynamic_cast<T*>(target)) {
      ref_ = t;
      return true;
    }
    GameObject* go = dynamic_cast<GameObject*>(target);
    if (!go)
      if (auto c = dynamic_cast<Component*>(target)) go = c->gameObject();
    if (!go) return false;
    if constexpr (std::is_same_v<T, GameObject>) {
      ref_ = go;
      return true;
    } else if constexpr (std::is_base_of_v<Component, T>) {
      if (T* c = go->GetComponent<T>()) {
        ref_ = c;
        return true;
      }
    }
    return false;
  }

 private:
  Ref<T>& ref_;
};

template <class T>
class TypedAssetSlot final : public AssetSlot {
 public:
  explicit TypedAssetSlot(std::shared_ptr<T>& p) : ptr_(p) {}
  std::shared_ptr<Asset> Get() const override { return ptr_; }
  bool Set(std::shared_ptr<Asset> a) override {
    if (!a) {
      ptr_.reset();
      return true;
    }
    auto t = std::dynamic_pointer_cast<T>(a);
    if (!t) return false;
    ptr_ = t;
    return true;
  }
  std::type_index Type() const override { return typeid(T); }

 private:
  std::shared_ptr<T>& ptr_;
};

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  virtual void Value(const char* name, bool& v) = 0;
  virtual void Value(const char* name, int& v) = 0;
  virtual void Value(const char* name, float& v) = 0;
  virtual void Value(const char* name, double& v) = 0;
  virtual void Value(const char* name, std::string& v) = 0;
  virtual void Value(const char* name, Vector2& v) = 0;
  virtual void Value(const char* name, Vector3& v) = 0;
  virtual void Value(const char* name, Vector4& v) = 0;
  virtual void Value(const char* name, Vector2Int& v) = 0;
  virtual void Value(const char* name, Quaternion& v) = 0;
  virtual void Value(const char* name, Color& v) = 0;
  virtual void Value(const char* name, Argument& v) = 0;  // a bound call's argument
  virtual void Reference(const char* name, RefSlot& slot) = 0;
  virtual void AssetReference(const char* name, AssetSlot& slot) = 0;
  // Records and lists; elements of a list are visited with name == nullptr, in order.
  virtual bool BeginRecord(const char* name) = 0;  // false: nothing to visit (reader: absent)
  virtual void EndRecord() = 0;
  virtual bool BeginList(const char* name, size_t& count) = 0;  // a reader sets count
  virtual void EndList() = 0;

  template <class T>
  void Field(const char* name, T& value) {
    if constexpr (std::is_enum_v<T>) {
      int i = static_cast<int>(value);
      Value(name, i);
      value = static_cast<T>(i);
    } else if constexpr (IsRef<T>::value) {
      using Target = std::remove_pointer_t<decltype(value.get())>;
      TypedRefSlot<Target> slot(value);
      Reference(name, slot);
    } else if constexpr (IsSharedPtr<T>::value) {
      using Target = typename T::element_type;
      static_assert(std::is_base_of_v<Asset, Target>, "shared_ptr fields must hold assets");
      TypedAssetSlot<Target> slot(value);
      AssetReference(name, slot);
    } else if constexpr (IsVector<T>::value) {
      VisitList(name, value);
    } else if constexpr (HasFieldsMember<T>) {
      if (BeginRecord(name)) {
        value.Fields(*this);
        EndRecord();
      }
    } else if constexpr (HasReflectFields<T>) {
      if (BeginRecord(name)) {
        ReflectFields(*this, value);
        EndRecord();
      }
    } else {
      Value(name, value);
    }
  }

 private:
  template <class E, class A>
  void VisitList(const char* name, std::vector<E, A>& list) {
    size_t count = list.size();
    if (!BeginList(name, count)) return;
    if constexpr (std::is_same_v<E, bool>) {
      list.resize(count);
      for (size_t i = 0; i < count; ++i) {
        bool b = list[i];
        Field(nullptr, b);
        list[i] = b;
      }
    } else {
      list.resize(count);
      for (auto& e : list) Field(nullptr, e);
    }
    EndList();
  }
};

// Records of the math module.
inline void ReflectFields(FieldVisitor& v, Keyframe& k) {
  v.Field("time", k.time);
  v.Field("value", k.value);
  v.Field("inTangent", k.inTangent);
  v.Field("outTangent", k.outTangent);
}
inline void ReflectFields(FieldVisitor& v, AnimationCurve& c) {
  v.Field("keys", c.keys);
}

}  // namespace spokes
