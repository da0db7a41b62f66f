#include "engine/scene/Resources.h"

#include "engine/log/Log.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/scene/Content.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SafeName.h"

namespace spokes::Resources {

namespace {
std::map<std::string, Ref<GameObject>>& Cache() {
  static std::map<std::string, Ref<GameObject>> cache;
  return cache;
}
std::string& LastErrorSlot() {
  static std::string e;
  return e;
}
GameObject* Fail(const std::string& message) {
  LastErrorSlot() = message;
  Log::Error("{}", message);
  return nullptr;
}
}  // namespace

const std::string& LastError() { return LastErrorSlot(); }

GameObject* Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end() && it->second) return it->second.get();
  if (!IsSafeContentName(path)) return Fail("Resources: '" + path + "' is not a valid template path");
  std::string error;
  auto file = Content::TemplatePath(path);
  auto text = Content::ReadText(file, error);
  if (!text) return Fail("Resources: no template '" + path + "' (" + error + ")");
  nlohmann::json doc;
  if (!ParseDocument(*text, file.string(), doc, error)) return Fail(error);
  if (!doc["objects"].is_array() || doc["objects"].size() != 1)
    return Fail(file.string() + ": a template holds exactly one root object");
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  BuildInput input{file.string()};
  if (!BuildObjects(doc["objects"], Engine::Current().templateScene(), input, roots, errors)) {
    for (size_t i = 1; i < errors.size(); ++i) Log::Error("{}", errors[i]);
    return Fail(errors.empty() ? file.string() + ": bad template" : errors.front());
  }
  cache[path] = roots.front();
  return roots.front();
}

}  // namespace spokes::Resources
