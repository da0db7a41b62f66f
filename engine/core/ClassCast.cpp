/*
 * Gives each new exact class the map's size before insertion as its index: 0, then 1, 2.
 */
#include "engine/core/ClassCast.h"

#include <typeindex>
#include <unordered_map>

namespace spokes {

ClassIndex ClassIndexOf(const std::type_info& exact) {
  static std::unordered_map<std::type_index, ClassIndex> indices;
  const auto [it, added] = indices.try_emplace(exact, static_cast<ClassIndex>(indices.size()));
  return it->second;
}

}  // namespace spokes
