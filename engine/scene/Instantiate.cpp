/*
 * Copies an object tree by writing it to JSON in memory and building new objects from that.
 * TreeWriter first gives the tree's objects and components ids, then writes their fields, with
 * references inside the tree as ids and outside ones as indexes into side lists. Copy hands the
 * document and those lists to BuildObjects, then names, places and activates the result.
 */
#include "engine/scene/Instantiate.h"

#include "engine/log/Log.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/ObjectBuilder.h"

namespace spokes {

using nlohmann::json;

namespace {

class TreeWriter {
 public:
  // Ids are given to the whole tree before anything is written, so a field can refer to an object
  // that comes later in the document.
  explicit TreeWriter(GameObject& root) { AssignIds(root); }

  json Write(GameObject& go) {
    Transform* t = go.transform();
    Vector3 p = t->localPosition(), s = t->localScale();
    Quaternion q = t->localRotation();
    json j = {{"name", go.name},
              {"id", ids_[&go]},
              {"tag", go.tag},
              {"layer", go.layer},
              {"active", go.activeSelf()},
              {"position", {p.x, p.y, p.z}},
              {"rotation", {q.x, q.y, q.z, q.w}},
              {"scale", {s.x, s.y, s.z}}};
    json comps = json::array();
    for (auto& c : go.components()) {
      if (c->IsDestroyPending()) continue;
      const bool isTransform = dynamic_cast<Transform*>(c.get()) != nullptr;
      const ComponentType* type = TypeRegistry::Get().Find(c->TypeName());
      // A Transform is written even without a create function in the registry. Another component
      // without one is logged and left out, and the rest of the tree is still copied.
      if (!isTransform && (!type || !type->create)) {
        Log::Error("Instantiate: {} on '{}' is not a registered component and is not copied",
                   c->TypeName(), go.name);
        continue;
      }
      json fields;
      // The writers for all components share these two lists, so an index stays unique across the
      // whole document.
      JsonFieldWriter writer(
          fields, [this](Object* o) { return LocalId(o); }, externals, assets);
      c->Fields(writer);
      json cj = {{"type", c->TypeName()}, {"id", ids_[c.get()]}, {"fields", fields}};
      if (!isTransform) cj["enabled"] = c->enabled();
      comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    json children = json::array();
    for (Transform* child : t->children())
      if (!child->gameObject()->IsDestroyPending()) children.push_back(Write(*child->gameObject()));
    j["children"] = std::move(children);
    return j;
  }

  std::vector<Object*> externals;
  std::vector<std::shared_ptr<Asset>> assets;

 private:
  // One counter serves both kinds: a root with one component and a child with one component get
  // o0, c1, o2 and c3.
  void AssignIds(GameObject& go) {
    ids_[&go] = "o" + std::to_string(next_++);
    for (auto& c : go.components()) ids_[c.get()] = "c" + std::to_string(next_++);
    for (Transform* child : go.transform()->children()) AssignIds(*child->gameObject());
  }
  // An empty result means the object is outside the tree, which makes JsonFieldWriter record it as
  // external.
  std::string LocalId(Object* o) {
    auto it = ids_.find(o);
    return it == ids_.end() ? std::string() : it->second;
  }
  std::map<Object*, std::string> ids_;
  int next_ = 0;
};

GameObject* Copy(GameObject* original, const Vector3* position, const Quaternion* rotation,
                 Transform* parent) {
  if (!original || original->IsDestroyPending()) {
    Log::Error("Instantiate: the original is missing or destroyed");
    return nullptr;
  }
  Engine& engine = Engine::Current();
  EngineBusy busy;
  TreeWriter writer(*original);
  json objects = json::array({writer.Write(*original)});
  Scene* scene = parent ? parent->gameObject()->scene() : engine.activeScene();
  // Reached with the parent's scene or, without a parent, the active one. If that is missing or
  // not live, a new scene holds the copy.
  if (!scene || !scene->isLive()) scene = &engine.CreateScene("Untitled");
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  BuildInput input{"copy of '" + original->name + "'", &writer.externals, &writer.assets};
  if (!BuildObjects(objects, *scene, input, roots, errors)) {
    for (auto& e : errors) Log::Error("Instantiate: {}", e);
    return nullptr;
  }
  GameObject* copy = roots.front();
  copy->name = original->name + "(Clone)";
  {
    Engine::ConstructionScope scope(engine);
    // The parent is set first, so a given position and rotation are applied with it already in
    // place.
    if (parent) copy->transform()->SetParent(parent, false);
    if (position) copy->transform()->SetPosition(*position);
    if (rotation) copy->transform()->SetRotation(*rotation);
    // The document holds local values, which would misplace the copy of a child that is itself
    // given no parent. With an original at local x 1 under an unrotated, unscaled parent at x 10,
    // the copy goes to 11.
    if (!position && !parent) {
      copy->transform()->SetPosition(original->transform()->position());
      copy->transform()->SetRotation(original->transform()->rotation());
    }
  }
  // Activation comes last, so Awake and OnEnable see the final name, parent and position.
  engine.Activate(*copy);
  return copy;
}

}  // namespace

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Copy(original, &position, &rotation, parent);
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
  return Copy(original, nullptr, nullptr, parent);
}

}  // namespace spokes
