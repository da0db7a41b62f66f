/*
 * Keeps the one list that every HookLogger appends to, and registers that component type.
 */
#include "tests/support/HookLog.h"

#include "engine/core/TypeRegistry.h"

namespace spokes::test {

std::vector<std::string>& HookLogEntries() {
  static std::vector<std::string> entries;
  return entries;
}

}  // namespace spokes::test

SPOKES_REGISTER_COMPONENT(spokes::test::HookLogger);
