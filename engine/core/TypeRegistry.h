#pragma once
// Component classes by name: factories for scene files, and operations callable by name
// (button bindings in scene files, Invoke("Method", delay)).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Component.h"

namespace spokes {

// An argument given to an operation called by name (a button's argument in a scene file).
using Argument = std::variant<std::monostate, bool, int, float, std::string, Object*>;

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(const Component&)> isInstance;  // the component is of this class or derived
  std::map<std::string, std::function<void(Component&, const Argument&)>> methods;
};

class TypeRegistry {
 public:
  static TypeRegistry& Get();

  ComponentType& Register(const std::string& name);
  const ComponentType* Find(const std::string& name) const;
  std::unique_ptr<Component> Create(const std::string& name) const;

  // Calls operation `method` on c (looked up on its class, then on the classes it derives from).
  // Returns false when no such operation is registered; logs and returns true if the call threw.
  bool Invoke(Component& c, const std::string& method, const Argument& arg) const;
  bool HasMethod(const Component& c, const std::string& method) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, ComponentType> types_;
};

namespace detail {
template <class A>
A ArgumentAs(const Argument& arg) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, int> || std::is_same_v<D, float> || std::is_same_v<D, bool>) {
    if (auto p = std::get_if<int>(&arg)) return static_cast<D>(*p);
    if (auto p = std::get_if<float>(&arg)) return static_cast<D>(*p);
    if (auto p = std::get_if<bool>(&arg)) return static_cast<D>(*p);
    return D{};
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto p = std::get_if<std::string>(&arg)) return *p;
    if (auto p = std::get_if<int>(&arg)) return std::to_string(*p);
    return {};
  } else {
    static_assert(std::is_pointer_v<D>, "unsupported argument type");
    if (auto p = std::get_if<Object*>(&arg)) return dynamic_cast<D>(*p);
    return nullptr;
  }
}
}  // namespace detail

// Builder handed to a class's registration: t.Method("MissionComplete",
// &GameManager::MissionComplete)
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& t) : type_(t) {}
  void Method(const std::string& name, void (T::*fn)()) {
    type_.methods[name] = [fn](Component& c, const Argument&) { (static_cast<T&>(c).*fn)(); };
  }
  template <class A>
  void Method(const std::string& name, void (T::*fn)(A)) {
    type_.methods[name] = [fn](Component& c, const Argument& a) {
      (static_cast<T&>(c).*fn)(detail::ArgumentAs<A>(a));
    };
  }

 private:
  ComponentType& type_;
};

template <class T>
struct ComponentRegistrar {
  template <class F>
  ComponentRegistrar(F&& build) {
    ComponentType& t = TypeRegistry::Get().Register(T::kTypeName);
    if constexpr (!std::is_abstract_v<T>) t.create = [] { return std::make_unique<T>(); };
    t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeBuilder<T> b(t);
    build(b);
  }
};

#define SPOKES_REGISTER_COMPONENT_CONCAT2(a, b) a##b
#define SPOKES_REGISTER_COMPONENT_CONCAT(a, b) SPOKES_REGISTER_COMPONENT_CONCAT2(a, b)
// Registers T by its name for scene files. The optional second argument is a lambda taking
// TypeBuilder<T>& that registers operations callable by name.
#define SPOKES_REGISTER_COMPONENT(T, ...)                                  \
  static ::spokes::ComponentRegistrar<T> SPOKES_REGISTER_COMPONENT_CONCAT( \
      kRegistrar_, __LINE__)([](::spokes::TypeBuilder<T>& builder) {       \
    (void)builder;                                                         \
    __VA_OPT__((__VA_ARGS__)(builder);)                                    \
  })

}  // namespace spokes
