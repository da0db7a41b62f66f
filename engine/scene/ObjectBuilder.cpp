#include "engine/scene/ObjectBuilder.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Euler.h"
#include "engine/scene/JsonFields.h"
#include "engine/scene/Resources.h"

namespace spokes {

using nlohmann::json;

namespace {

struct PendingFields {
  Component* component;
  const json* fields;
  std::string where;
};

class Builder {
 public:
  Builder(Scene& scene, const BuildInput& input, std::vector<std::string>& errors)
      : scene_(scene), input_(input), errors_(errors) {}

  GameObject* MakeObject(const json& j, Transform* parent, const std::string& path) {
    std::string name = j.is_object() && j.contains("name") && j["name"].is_string()
                           ? j["name"].get<std::string>() : "GameObject";
    std::string where = input_.source + ": object '" + path + (path.empty() ? "" : "/") + name + "'";
    if (!j.is_object()) {
      errors_.push_back(input_.source + ": an object entry is not a JSON object");
      return nullptr;
    }
    static const std::set<std::string> keys = {"name", "id", "tag", "layer", "active", "position",
                                               "rotation", "scale", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!keys.count(it.key())) errors_.push_back(where + ": unknown key '" + it.key() + "'");

    GameObject* go = scene_.NewObject(name);
    created_.push_back(go);
    if (parent) go->transform()->SetParent(parent, false);
    if (j.contains("id")) Register(j["id"], go, where);
    if (j.contains("tag")) {
      if (j["tag"].is_string()) go->tag = j["tag"].get<std::string>();
      else errors_.push_back(where + ": \"tag\" must be a string");
    }
    if (j.contains("layer") && j["layer"].is_number_integer()) go->layer = j["layer"].get<int>();
    if (j.contains("active")) {
      if (j["active"].is_boolean()) go->SetActive(j["active"].get<bool>());
      else errors_.push_back(where + ": \"active\" must be true or false");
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
      } else {
        for (const json& c : children) MakeObject(c, go->transform(), path + (path.empty() ? "" : "/") + name);
      }
    }
    return go;
  }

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
    if (!ids_.emplace(id.get<std::string>(), o).second)
      errors_.push_back(where + ": id '" + id.get<std::string>() + "' is used twice");
  }

  void ReadPose(const json& j, Transform& t, const std::string& where) {
    auto vec3 = [&](const char* key, Vector3& out) {
      if (!j.contains(key)) return false;
      const json& a = j[key];
      if (!a.is_array() || a.size() != 3 || !std::all_of(a.begin(), a.end(), [](auto& e) { return e.is_number(); })) {
        errors_.push_back(where + ": \"" + key + "\" must be [x, y, z]");
        return false;
      }
      out = {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()};
      return true;
    };
    Vector3 v;
    if (vec3("position", v)) t.SetLocalPosition(v);
    if (vec3("scale", v)) t.SetLocalScale(v);
    if (j.contains("rotation")) {
      const json& r = j["rotation"];
      bool numbers = r.is_array() && std::all_of(r.begin(), r.end(), [](auto& e) { return e.is_number(); });
      if (numbers && r.size() == 3)
        t.SetLocalRotation(Euler(r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
      else if (numbers && r.size() == 4)
        t.SetLocalRotation(Quaternion(r[3].get<float>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>()));
      else
        errors_.push_back(where + ": \"rotation\" must be Euler [x, y, z] or a quaternion [x, y, z, w]");
    }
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
      if (c["enabled"].is_boolean()) comp->SetEnabled(c["enabled"].get<bool>());
      else errors_.push_back(where + ": \"enabled\" must be true or false");
    }
    static const json empty = json::object();
    pending_.push_back({comp, c.contains("fields") ? &c["fields"] : &empty, where});
  }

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
      GameObject* t = Resources::Load(path);
      if (!t) {
        error = "template '" + path + "' could not be loaded";
        return false;
      }
      out = t;
      return true;
    }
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

  bool ResolveAsset(const json& v, std::type_index type, std::shared_ptr<Asset>& out, std::string& error) {
    if (v.is_string()) {
      std::string name = v.get<std::string>();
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
  std::vector<GameObject*> created_;
};

}  // namespace

bool BuildObjects(const json& objects, Scene& scene, const BuildInput& input,
                  std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
  Engine& engine = Engine::Current();
  EngineBusy busy;
  const size_t errorsBefore = errors.size();
  Builder b(scene, input, errors);
  std::vector<GameObject*> made;
  {
    Engine::ConstructionScope scope(engine);
    if (!objects.is_array()) {
      errors.push_back(input.source + ": \"objects\" must be an array");
    } else {
      for (const json& o : objects)
        if (GameObject* go = b.MakeObject(o, nullptr, "")) made.push_back(go);
      b.FillFields();
    }
  }
  if (errors.size() != errorsBefore) {
    b.DiscardAll();
    return false;
  }
  roots = std::move(made);
  return true;
}

bool ParseDocument(const std::string& text, const std::string& source, json& out, std::string& error) {
  try {
    out = json::parse(text);
  } catch (const json::parse_error& e) {
    error = source + ": not valid JSON: " + e.what();
    return false;
  }
  if (!out.is_object() || !out.contains("objects")) {
    error = source + ": expected an object with an \"objects\" array";
    return false;
  }
  return true;
}

}  // namespace spokes
