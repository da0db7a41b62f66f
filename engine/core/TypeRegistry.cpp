/*
 * Finds component classes by name to create instances and to call their registered operations.
 * Registration fills one shared map, and the lookups read from it.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/log/Log.h"

#include "engine/core/GameObject.h"
#include "engine/core/Hooks.h"

namespace spokes {

TypeRegistry& TypeRegistry::Get() {
  // Built on first use, so static registrars in different source files can run in any order.
  static TypeRegistry registry;
  return registry;
}

ComponentType& TypeRegistry::Register(const std::string& name) {
  // Registering a name again reuses its entry. Map nodes do not move, so the returned reference
  // survives later registrations.
  ComponentType& t = types_[name];
  t.name = name;
  return t;
}

const ComponentType* TypeRegistry::Find(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) const {
  const ComponentType* t = Find(name);
  // Abstract classes are registered without a factory and give null, like unknown names.
  if (!t || !t->create) return nullptr;
  return t->create();
}

namespace {
const std::function<void(Component&, const Argument&)>* FindMethod(
    const std::map<std::string, ComponentType>& types, const Component& c,
    const std::string& method) {
  auto exact = types.find(c.TypeName());
  if (exact != types.end()) {
    auto m = exact->second.methods.find(method);
    if (m != exact->second.methods.end()) return &m->second;
  }
  // Reached when the exact class lacks the method. Base classes are tried in name order, not by
  // closeness, so the first match by name wins.
  for (auto& [name, t] : types) {
    auto m = t.methods.find(method);
    if (m != t.methods.end() && t.isInstance && t.isInstance(c)) return &m->second;
  }
  return nullptr;
}
}  // namespace

bool TypeRegistry::HasMethod(const Component& c, const std::string& method) const {
  return FindMethod(types_, c, method) != nullptr;
}

bool TypeRegistry::Invoke(Component& c, const std::string& method, const Argument& arg) const {
  auto fn = FindMethod(types_, c, method);
  if (!fn) return false;
  RunHook(&c, method.c_str(), [&] { (*fn)(c, arg); });
  return true;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& [n, t] : types_) names.push_back(n);
  return names;
}

}  // namespace spokes
