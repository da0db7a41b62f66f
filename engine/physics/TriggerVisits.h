#pragma once
// A body with several colliders hears a trigger volume's enter once per collider. This counts
// them per volume, so that whoever reacts does so once per visit: the first collider in starts the
// visit, the last one out ends it. A switched-off body leaves its volumes without hearing of it,
// so its owner clears the count then and meets the volumes afresh.
#include <unordered_map>

namespace spokes {

class Collider;

class TriggerVisits {
 public:
  // True when `volume` has just been entered by the first of the body's colliders.
  bool Enter(const Collider& volume) { return ++inside_[&volume] == 1; }
  // True when the last of the body's colliders has just left `volume`.
  bool Exit(const Collider& volume) {
    auto it = inside_.find(&volume);
    if (it == inside_.end()) return true;  // entered before the count was cleared
    if (--it->second > 0) return false;
    inside_.erase(it);
    return true;
  }
  void Clear() { inside_.clear(); }

 private:
  std::unordered_map<const Collider*, int> inside_;
};

}  // namespace spokes
