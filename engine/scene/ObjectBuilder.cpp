/*
 * Turns a parsed scene or template document into live objects. ParseDocument parses the text,
 * checks the top level and splices in includes; BuildObjects then runs one Builder over the
 * resulting array. The first pass creates objects and components, records their ids and queues
 * each component's fields; the second resolves references against the complete id table. Problems
 * are collected rather than thrown, so one attempt can report many, and any new error discards
 * everything the Builder created.
 */
#include "engine/scene/ObjectBuilder.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Euler.h"
#include "engine/scene/ContentLimits.h"
#include "engine/scene/JsonDocument.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneIncludes.h"

namespace spokes {

using nlohmann::json;

namespace {

// A component waiting for the second pass. `fields` points into the caller's JSON, or at a static
// empty object, so that JSON must stay alive and unmodified until FillFields has run.
struct PendingFields {
  Component* component;
  const json* fields;
  std::string where;
};

// Holds the state of one BuildObjects call. Scene, input and error list are kept by reference and
// must outlive it. MakeObject calls come first, then FillFields once; DiscardAll is for a failed
// build.
class Builder {
 public:
  Builder(Scene& scene, const BuildInput& input, std::vector<std::string>& errors)
      : scene_(scene), input_(input), errors_(errors) {}

  // `depth` counts the `children` levels above this object; it bounds the recursion.
  GameObject* MakeObject(const json& j, Transform* parent, const std::string& path, int depth) {
    std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                           ? j["name"].get<std::string>()
                           : "GameObject";
    // Error prefix built from the ancestors' names: a Wheel under a root Car is reported as object
    // 'Car/Wheel'.
    std::string where =
        input_.source + ": object '" + path + (path.empty() ? "" : "/") + name + "'";
    if (!j.is_object()) {
      errors_.push_back(input_.source + ": an object entry is not a JSON object");
      return nullptr;
    }
    // Counts across the whole tree, not per level. With a limit of 3, the fourth object adds the
    // error and later ones return null silently, so a huge file yields one message instead of
    // thousands.
    if (++objectCount_ > ContentLimits::kMaxObjects) {
      if (objectCount_ == ContentLimits::kMaxObjects + 1)
        errors_.push_back(where + ": more than " + std::to_string(ContentLimits::kMaxObjects) +
                          " objects in one file");
      return nullptr;
    }
    static const std::set<std::string> keys = {"name",       "id",       "tag",      "layer",
                                               "active",     "position", "rotation", "scale",
                                               "components", "children"};
    // A misspelt key is an error, and so fails the build, instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!keys.count(it.key())) errors_.push_back(where + ": unknown key '" + it.key() + "'");

    GameObject* go = scene_.NewObject(name);
    // Recorded before anything else can go wrong with this object, so DiscardAll can find it.
    created_.push_back(go);
    if (parent) go->transform()->SetParent(parent, false);
    if (j.contains("id")) Register(j["id"], go, where);
    if (j.contains("tag")) {
      if (j["tag"].is_string())
        go->tag = j["tag"].get<std::string>();
      else
        errors_.push_back(where + ": \"tag\" must be a string");
    }
    if (j.contains("layer") && !JsonToInt(j["layer"], go->layer))
      errors_.push_back(where + ": \"layer\" must be a whole number");
    if (j.contains("active")) {
      if (j["active"].is_boolean())
        go->SetActive(j["active"].get<bool>());
      else
        errors_.push_back(where + ": \"active\" must be true or false");
    }
    ReadPose(j, *go->transform(), where);

    if (j.contains("components")) {
      const json& comps = j["components"];
      if (!comps.is_array()) {
        errors_.push_back(where + ": \"components\" must be an array");
      } else {
        for (const json& c : comps) MakeComponent(c, *go, where);
      }
    }
    if (j.contains("children")) {
      const json& children = j["children"];
      if (!children.is_array()) {
        errors_.push_back(where + ": \"children\" must be an array");
      } else if (!children.empty() && depth >= ContentLimits::kMaxObjectDepth) {
        errors_.push_back(where + ": \"children\" nested more than " +
                          std::to_string(ContentLimits::kMaxObjectDepth) + " levels deep");
      } else {
        const std::string childPath = path + (path.empty() ? "" : "/") + name;
        for (const json& c : children) MakeObject(c, go->transform(), childPath, depth + 1);
      }
    }
    return go;
  }

  // Runs after every MakeObject call, so a reference may name an object that appears later in the
  // file. Components are filled in creation order, and one without "fields" still goes through its
  // Fields method with an empty object.
  void FillFields() {
    RefResolver refs = [this](const json& v, Object*& out, std::string& error) {
      return ResolveRef(v, out, error);
    };
    AssetResolver assets = [this](const json& v, std::type_index type, std::shared_ptr<Asset>& out,
                                  std::string& error) { return ResolveAsset(v, type, out, error); };
    for (auto& p : pending_) {
      JsonFieldReader reader(*p.fields, p.where, refs, assets, errors_);
      p.component->Fields(reader);
      reader.Finish();
    }
  }

  // Roots are gathered before the first Destroy, so no parent is looked up once destruction has
  // begun.
  void DiscardAll() {
    // Never woken, so no hooks run; free children with their roots.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : created_)
      if (!go->transform()->parent()) roots.push_back(go);
    for (auto& r : roots)
      if (r) Engine::Current().Destroy(r.get());
  }

 private:
  void Register(const json& id, Object* o, const std::string& where) {
    if (!id.is_string()) {
      errors_.push_back(where + ": \"id\" must be a string");
      return;
    }
    // emplace keeps the first owner of an id. Objects and components share this one table, so an
    // object and a component may not use the same id either.
    if (!ids_.emplace(id.get<std::string>(), o).second)
      errors_.push_back(where + ": id '" + id.get<std::string>() + "' is used twice");
  }

  // Applies only the keys that are present and valid; a missing or rejected one leaves that part
  // of the transform as it was.
  void ReadPose(const json& j, Transform& t, const std::string& where) {
    // Numbers that fit a float, or nothing: a float cast of 1e300 is undefined.
    auto floats = [&](const char* key, size_t n1, size_t n2, float* out) {
      if (!j.contains(key)) return size_t{0};
      const json& a = j[key];
      if (a.is_array() && (a.size() == n1 || a.size() == n2)) {
        size_t i = 0;
        while (i < a.size() && JsonToFloat(a[i], out[i])) ++i;
        if (i == a.size()) return i;
      }
      errors_.push_back(where + ": \"" + key + "\" must be " +
                        (n1 == n2 ? "[x, y, z]" : "Euler [x, y, z] or a quaternion [x, y, z, w]") +
                        " of numbers in range");
      return size_t{0};
    };
    float f[4] = {};
    if (floats("position", 3, 3, f)) t.SetLocalPosition({f[0], f[1], f[2]});
    if (floats("scale", 3, 3, f)) t.SetLocalScale({f[0], f[1], f[2]});
    // The element count picks the form: three numbers are Euler angles, four a quaternion. The
    // file puts w last but the constructor takes it first, so [0, 0, 0, 1] becomes Quaternion(1,
    // 0, 0, 0).
    if (size_t n = floats("rotation", 3, 4, f); n == 3)
      t.SetLocalRotation(Euler(f[0], f[1], f[2]));
    else if (n == 4)
      t.SetLocalRotation(Quaternion(f[3], f[0], f[1], f[2]));
  }

  void MakeComponent(const json& c, GameObject& go, const std::string& objectWhere) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      errors_.push_back(objectWhere + ": a component needs a \"type\" string");
      return;
    }
    std::string type = c["type"].get<std::string>();
    std::string where = objectWhere + ", component " + type;
    static const std::set<std::string> keys = {"type", "id", "enabled", "fields"};
    for (auto it = c.begin(); it != c.end(); ++it)
      if (!keys.count(it.key())) errors_.push_back(where + ": unknown key '" + it.key() + "'");
    Component* comp = nullptr;
    // The object already has its transform, so this entry addresses the existing one rather than
    // adding a second. It lets a Transform carry an id or fields.
    if (type == "Transform") {
      comp = go.transform();
    } else {
      std::unique_ptr<Component> made = TypeRegistry::Get().Create(type);
      if (!made) {
        errors_.push_back(where + ": unknown component type '" + type + "'");
        return;
      }
      comp = go.AddComponent(std::move(made));
    }
    if (!comp) return;
    if (c.contains("id")) Register(c["id"], comp, where);
    if (c.contains("enabled")) {
      if (c["enabled"].is_boolean())
        comp->SetEnabled(c["enabled"].get<bool>());
      else
        errors_.push_back(where + ": \"enabled\" must be true or false");
    }
    // Static because the queued pointer is read after this function returns.
    static const json empty = json::object();
    pending_.push_back({comp, c.contains("fields") ? &c["fields"] : &empty, where});
  }

  // Tries the forms in the order ref, template, ext. A value that is not an object fails each
  // `contains` test and reaches the general error at the end.
  bool ResolveRef(const json& v, Object*& out, std::string& error) {
    if (v.contains("ref") && v["ref"].is_string()) {
      auto it = ids_.find(v["ref"].get<std::string>());
      if (it == ids_.end()) {
        error = "no object or component with id '" + v["ref"].get<std::string>() + "' in this file";
        return false;
      }
      out = it->second;
      return true;
    }
    if (v.contains("template") && v["template"].is_string()) {
      std::string path = v["template"].get<std::string>();
      // Load may build another template right here, in the middle of this FillFields. That build
      // has its own Builder and id table, so ids do not cross between the two files.
      GameObject* t = Resources::Load(path);
      if (!t) {
        error = "template '" + path + "' could not be loaded";  // Resources has logged why
        return false;
      }
      out = t;
      return true;
    }
    // Only accepted when the caller supplied a table. The index must be stored as an unsigned
    // number: with two entries, 0 and 1 resolve, while 2 or -1 falls through to the error.
    if (v.contains("ext") && v["ext"].is_number_unsigned() && input_.externals) {
      size_t i = v["ext"].get<size_t>();
      if (i < input_.externals->size()) {
        out = (*input_.externals)[i];
        return true;
      }
    }
    error = "expected {\"ref\": id} or {\"template\": path}";
    return false;
  }

  bool ResolveAsset(const json& v, std::type_index type, std::shared_ptr<Asset>& out,
                    std::string& error) {
    if (v.is_string()) {
      std::string name = v.get<std::string>();
      // Checked before loading, so an unsupported asset type gets a different message from a
      // misspelt name.
      if (!Assets::HasLoader(type)) {
        error = "no loader for this kind of asset (asked for '" + name + "')";
        return false;
      }
      out = Assets::LoadAny(type, name);
      if (!out) {
        error = "no asset named '" + name + "'";
        return false;
      }
      return true;
    }
    if (v.is_object() && v.contains("ext") && v["ext"].is_number_unsigned() && input_.assets) {
      size_t i = v["ext"].get<size_t>();
      if (i < input_.assets->size()) {
        out = (*input_.assets)[i];
        return true;
      }
    }
    error = "expected an asset name";
    return false;
  }

  Scene& scene_;
  const BuildInput& input_;
  std::vector<std::string>& errors_;
  std::map<std::string, Object*> ids_;
  std::vector<PendingFields> pending_;
  // Every object made, children included, in creation order; DiscardAll picks the roots out of it.
  std::vector<GameObject*> created_;
  size_t objectCount_ = 0;
};

}  // namespace

bool BuildObjects(const json& objects, Scene& scene, const BuildInput& input,
                  std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
  Engine& engine = Engine::Current();
  EngineBusy busy;
  // Errors the caller had already collected must not fail this build, so success means that the
  // count has not grown.
  const size_t errorsBefore = errors.size();
  Builder b(scene, input, errors);
  std::vector<GameObject*> made;
  {
    Engine::ConstructionScope scope(engine);
    if (!objects.is_array()) {
      errors.push_back(input.source + ": \"objects\" must be an array");
    } else {
      for (const json& o : objects)
        if (GameObject* go = b.MakeObject(o, nullptr, "", 0)) made.push_back(go);
      // Runs even if the first pass found errors, so field problems are reported in the same
      // attempt.
      b.FillFields();
    }
  }
  if (errors.size() != errorsBefore) {
    b.DiscardAll();
    return false;
  }
  // Replaces whatever `roots` held; on failure it is left untouched.
  roots = std::move(made);
  return true;
}

// Only the presence of "objects" is checked here; BuildObjects reports a value that is not an
// array. Includes are spliced in before building, so the object limit, the depth limit and id
// uniqueness apply to the combined document.
bool ParseDocument(const std::string& text, const std::string& source, json& out,
                   std::string& error) {
  if (!ParseContentJson(text, source, out, error)) return false;
  if (!out.is_object() || !out.contains("objects")) {
    error = source + ": expected an object with an \"objects\" array";
    return false;
  }
  return ExpandIncludes(out, source, error);
}

}  // namespace spokes
