#pragma once
// Assets: shared resources referenced by name from scene files (clips, materials, textures,
// physics materials). One object per (type, name): every user of "Mud" shares one material.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

namespace spokes {

class Asset {
 public:
  virtual ~Asset() = default;
  std::string name;
};

class Assets {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& name)>;

  // A module registers how to make its asset type from a name (nullptr when there is no such one).
  template <class T>
  static void RegisterLoader(std::function<std::shared_ptr<T>(const std::string&)> loader) {
    Registry().loaders[typeid(T)] = [loader](const std::string& n) -> std::shared_ptr<Asset> {
      return loader(n);
    };
  }
  template <class T>
  static std::shared_ptr<T> Load(const std::string& name) {
    return std::dynamic_pointer_cast<T>(LoadAny(typeid(T), name));
  }
  // Puts an asset made in code into the cache under its name (replacing an older one).
  template <class T>
  static void Add(std::shared_ptr<T> asset) {
    Registry().cache[{std::type_index(typeid(T)), asset->name}] = asset;
  }
  // The asset of that type and name, loaded on first use. A name that failed to load stays
  // failed (nullptr, without asking the loader again) until ClearCache or Add.
  static std::shared_ptr<Asset> LoadAny(std::type_index type, const std::string& name);
  static bool HasLoader(std::type_index type);
  static void ClearCache();  // tests and engine shutdown: forget every loaded asset

 private:
  struct State {
    std::map<std::type_index, Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>
        cache;  // nullptr: failed
  };
  static State& Registry();
};

}  // namespace spokes
