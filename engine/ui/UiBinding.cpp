#include "engine/ui/UiBinding.h"

#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace spokes {

void UiBinding::Fields(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("method", method);
  v.Field("argument", argument);
  v.Field("stringArgument", stringArgument);
}

Argument UiBinding::argumentValue() const {
  if (!stringArgument.empty()) return stringArgument;
  if (std::isfinite(argument) && argument == std::trunc(argument) && std::abs(argument) < 2e9f)
    return static_cast<int>(argument);
  return argument;
}

bool UiBinding::Invoke(const std::string& owner, std::optional<float> value) const {
  Component* c = target.get();
  if (!c || c->IsDestroyPending()) {
    spdlog::error("{}: the target of '{}' is missing or destroyed", owner, method);
    return false;
  }
  const TypeRegistry& registry = TypeRegistry::Get();
  // A scene file's object reference arrives as the object's first component (its Transform):
  // take the component that actually has the method.
  if (!registry.HasMethod(*c, method)) {
    c = nullptr;
    for (const auto& candidate : target->gameObject()->components()) {
      if (!candidate->IsDestroyPending() && registry.HasMethod(*candidate, method)) {
        c = candidate.get();
        break;
      }
    }
  }
  if (!c) {
    spdlog::error("{}: no operation '{}' on '{}'", owner, method, target->gameObject()->name);
    return false;
  }
  const Argument arg = value ? Argument(*value) : argumentValue();
  return registry.Invoke(*c, method, arg);
}

}  // namespace spokes
