#include "engine/ui/UiBinding.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace spokes {

void UiBinding::Fields(FieldVisitor& v) {
  v.Field("target", target);
  v.Field("method", method);
  v.Field("argument", argument);
}

bool UiBinding::Invoke(const std::string& owner, std::optional<float> value) const {
  Component* c = target.get();
  if (!c || c->IsDestroyPending()) {
    Log::Error("{}: the target of '{}' is missing or destroyed", owner, method);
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
    Log::Error("{}: no operation '{}' on '{}'", owner, method, target->gameObject()->name);
    return false;
  }
  const Argument arg = value ? Argument(*value) : argument;
  return registry.Invoke(*c, method, arg);
}

}  // namespace spokes
