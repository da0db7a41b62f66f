#include "engine/scene/Resources.h"

#include "engine/log/Log.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/scene/Content.h"
#include "engine/scene/ContentLimits.h"
#include "engine/scene/GeneratedContent.h"
#include "engine/scene/ObjectBuilder.h"
#include "engine/scene/SafeName.h"

namespace spokes::Resources {

namespace {

// What this engine has loaded, failed to load, and is loading now. Kept as an engine system so
// that it ends with its engine: templates live in that engine's template scene.
class TemplateStore final : public EngineSystem {
 public:
  std::map<std::string, Ref<GameObject>> loaded;
  // A template that failed keeps failing with the same reason, without being read again: a bad
  // file named by a hundred coins is read and reported once.
  std::map<std::string, std::string> failed;
  // The chain of templates being built, outermost first; a template that names one on it names
  // itself.
  std::vector<std::string> loading;
  // Refusals for a chain too long: they depend on where the chain started, so a template that
  // failed because of one is not remembered as bad.
  int chainRefusals = 0;
};

TemplateStore& Store() {
  Engine& e = Engine::Current();
  if (auto* s = e.GetSystem<TemplateStore>()) return *s;
  return *e.AddSystem(std::make_unique<TemplateStore>());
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

std::string Chain(const std::vector<std::string>& loading, const std::string& path) {
  std::string chain;
  for (const std::string& p : loading) chain += "'" + p + "' -> ";
  return chain + "'" + path + "'";
}

// Reads and builds one template; the error names the file, the object and the field.
GameObject* Build(const std::string& path, std::string& error) {
  std::string file;
  auto text = Content::ReadDocument(Content::DocumentKind::Template, path, file, error);
  if (!text) {
    error = "Resources: no template '" + path + "' (" + error + ")";
    return nullptr;
  }
  nlohmann::json doc;
  if (!ParseDocument(*text, file, doc, error)) return nullptr;
  if (!doc["objects"].is_array() || doc["objects"].size() != 1) {
    error = file + ": a template holds exactly one root object";
    return nullptr;
  }
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  BuildInput input{file};
  if (!BuildObjects(doc["objects"], Engine::Current().templateScene(), input, roots, errors)) {
    for (size_t i = 1; i < errors.size(); ++i) Log::Error("{}", errors[i]);
    error = errors.empty() ? file + ": bad template" : errors.front();
    return nullptr;
  }
  return roots.front();
}

}  // namespace

const std::string& LastError() {
  return LastErrorSlot();
}

GameObject* Load(const std::string& path) {
  TemplateStore& store = Store();
  if (auto it = store.loaded.find(path); it != store.loaded.end() && it->second)
    return it->second.get();
  if (auto it = store.failed.find(path); it != store.failed.end()) {
    LastErrorSlot() = it->second;  // reported when it first failed
    return nullptr;
  }
  if (!IsSafeContentName(path))
    return Fail("Resources: '" + path + "' is not a valid template path");
  // A template is recorded only once built, so one that names itself (directly or through
  // others) would otherwise be built again and again until the stack ran out.
  if (std::find(store.loading.begin(), store.loading.end(), path) != store.loading.end())
    return Fail(Content::TemplatePath(path).string() + ": the template names itself (" +
                Chain(store.loading, path) + ")");
  if (store.loading.size() >= static_cast<size_t>(ContentLimits::kMaxTemplateChain)) {
    ++store.chainRefusals;
    return Fail(Content::TemplatePath(path).string() + ": templates name templates more than " +
                std::to_string(ContentLimits::kMaxTemplateChain) + " deep (" +
                Chain(store.loading, path) + ")");
  }

  store.loading.push_back(path);
  const int chainRefusalsBefore = store.chainRefusals;
  std::string error;
  GameObject* root = Build(path, error);
  store.loading.pop_back();
  if (!root) {
    if (store.chainRefusals == chainRefusalsBefore) store.failed[path] = error;
    return Fail(error);
  }
  store.loaded[path] = root;
  return root;
}

}  // namespace spokes::Resources
