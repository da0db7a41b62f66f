#include "engine/core/Asset.h"

namespace spokes {

Assets::State& Assets::Registry() {
  static State state;
  return state;
}

std::shared_ptr<Asset> Assets::LoadAny(std::type_index type, const std::string& name) {
  State& s = Registry();
  auto key = std::make_pair(type, name);
  if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
  auto loader = s.loaders.find(type);
  if (loader == s.loaders.end()) return nullptr;
  std::shared_ptr<Asset> asset = loader->second(name);
  if (!asset) {
    // Remembered as missing: the loader has said why once; asking again would read (and
    // report) the same bad file for every user of the name.
    s.cache[key] = nullptr;
    return nullptr;
  }
  if (asset->name.empty()) asset->name = name;
  s.cache[key] = asset;
  return asset;
}

bool Assets::HasLoader(std::type_index type) {
  return Registry().loaders.count(type) > 0;
}

void Assets::ClearCache() {
  Registry().cache.clear();
}

}  // namespace spokes
