#pragma once
// The enabled components of one class, in the order they were enabled, so the renderer finds its
// cameras, lights and renderers without walking every object each frame. A component adds itself
// in OnEnable and removes itself in OnDisable and in its destructor (objects freed without
// OnDisable must not stay listed).
#include <algorithm>
#include <vector>

namespace spokes {

template <class T>
class EnabledRegistry {
 public:
  static void Add(T* t) {
    auto& v = items();
    if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
  }
  static void Remove(T* t) { std::erase(items(), t); }
  static std::vector<T*>& items() {
    static std::vector<T*> list;
    return list;
  }
};

}  // namespace spokes
