/*
 * Finds components by registered class name and reads their fields through the same Fields walk
 * that each component already offers, so no concrete type is needed here. FindBicycleRoot searches
 * the loaded objects and climbs to the root; ColliderCenter then looks on that root object itself,
 * not on its children. Failure is reported as nullptr or false, never as an error.
 */
#include "riding/camera/BicycleLookup.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"

namespace spokes::BicycleLookup {
namespace {

// A name that is not registered, or a type without an instance test, matches nothing.
bool IsOfClass(const Component& c, const std::string& className) {
  const ComponentType* type = TypeRegistry::Get().Find(className);
  return type && type->isInstance && type->isInstance(c);
}

// Visits a component's fields and keeps the one top-level Vector3 it is asked for.
class Vector3FieldReader final : public FieldVisitor {
 public:
  Vector3FieldReader(const char* field, Vector3& out) : field_(field), out_(out) {}
  bool found() const { return found_; }

  void Value(const char* name, Vector3& v) override {
    // Only depth 0 counts, so a Vector3 of the same name inside a nested record or list is not
    // mistaken for the component's own field.
    if (depth_ == 0 && name && std::strcmp(name, field_) == 0) {
      out_ = v;
      found_ = true;
    }
  }
  void Value(const char*, bool&) override {}
  void Value(const char*, int&) override {}
  void Value(const char*, float&) override {}
  void Value(const char*, double&) override {}
  void Value(const char*, std::string&) override {}
  void Value(const char*, Vector2&) override {}
  void Value(const char*, Vector4&) override {}
  void Value(const char*, Vector2Int&) override {}
  void Value(const char*, Quaternion&) override {}
  void Value(const char*, Color&) override {}
  void Value(const char*, Argument&) override {}
  void Reference(const char*, RefSlot&) override {}
  void AssetReference(const char*, AssetSlot&) override {}
  // Each Begin must be matched by its End, or depth_ stays above 0 and later top-level fields are
  // missed.
  bool BeginRecord(const char*) override {
    ++depth_;
    return true;
  }
  void EndRecord() override { --depth_; }
  bool BeginList(const char*, size_t& count) override {
    ++depth_;
    (void)count;  // a writer-style walk: the list keeps its own length
    return true;
  }
  void EndList() override { --depth_; }

 private:
  const char* field_;
  Vector3& out_;
  int depth_ = 0;
  bool found_ = false;
};

}  // namespace

Component* GetComponentOfClass(const GameObject& go, const std::string& className) {
  // Components waiting to be destroyed are skipped, so the caller does not get one that is about
  // to go away.
  for (const auto& c : go.components())
    if (!c->IsDestroyPending() && IsOfClass(*c, className)) return c.get();
  return nullptr;
}

Component* FindFirstOfClass(const std::string& className) {
  Component* found = nullptr;
  detail::VisitLoadedObjects(false, [&](GameObject& go) {
    found = GetComponentOfClass(go, className);
    // Returning false once something is found ends the walk, which keeps the first match from
    // being overwritten by a later object's null.
    return found == nullptr;
  });
  return found;
}

bool ReadVector3Field(Component& c, const char* field, Vector3& out) {
  Vector3FieldReader reader(field, out);
  // Fields hands out mutable references, hence the non-const component, but this reader only
  // copies. When the field is not found, out keeps its old value.
  c.Fields(reader);
  return reader.found();
}

Transform* FindBicycleRoot() {
  Component* bicycle = FindFirstOfClass(bicycleClass);
  return bicycle ? bicycle->transform()->root() : nullptr;
}

bool ColliderCenter(const Transform& bicycleRoot, Vector3& center) {
  Component* collider = GetComponentOfClass(*bicycleRoot.gameObject(), colliderClass);
  return collider && ReadVector3Field(*collider, "center", center);
}

}  // namespace spokes::BicycleLookup
