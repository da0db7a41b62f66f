#pragma once
// A call a button or slider makes when used, written in scene files:
//   { "target": {"ref": "gameManager"}, "method": "SelectLevel", "argument": 3 }
// The method is looked up by name on the target component or, when the target is an object,
// on the first of its components that has it.
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

class Component;
class FieldVisitor;

struct UiBinding {
  Ref<Component> target;
  std::string method;
  Argument argument;  // a number, string, bool, reference or nothing, as written

  void Fields(FieldVisitor& v);

  // Calls the method. `value` (a slider's new value) replaces the written argument. Returns
  // false, logging what is wrong and where (`owner`), when the call cannot be made.
  bool Invoke(const std::string& owner, std::optional<float> value = std::nullopt) const;
};

}  // namespace spokes
