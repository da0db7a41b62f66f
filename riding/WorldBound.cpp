/*
 * Checks the height of the watched bicycles each physics step and sends the fallen ones to the
 * reset point through PutBack, which can also be called directly. Watch fills the list;
 * FixedUpdate prunes it.
 */
#include "riding/WorldBound.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace spokes {

void WorldBound::Watch(BicycleController& bicycle) {
  // Compared by object, so watching the same bicycle twice leaves one entry.
  for (const Ref<BicycleController>& b : watched_)
    if (b.get() == &bicycle) return;
  watched_.emplace_back(&bicycle);
}

bool WorldBound::PutBack(BicycleController& bicycle) {
  if (!resetPoint) return false;
  bicycle.PlaceAt(resetPoint->position(), resetPoint->eulerAngles().y);
  ++resets;
  return true;
}

void WorldBound::FixedUpdate() {
  // A bicycle that is gone, or that fell with nowhere to go back to, is no longer watched.
  auto done = [&](const Ref<BicycleController>& bicycle) {
    if (!bicycle) return true;
    // PutBack runs only when the height test fails, and its success keeps the bicycle watched. At
    // the default -20, a bicycle at exactly -20 is left alone.
    if (bicycle->transform()->position().y >= lowestHeight || PutBack(*bicycle)) return false;
    Log::Error("WorldBound on '{}': '{}' fell below {} m and there is no reset point",
               gameObject()->name, bicycle->gameObject()->name, lowestHeight);
    return true;
  };
  watched_.erase(std::remove_if(watched_.begin(), watched_.end(), done), watched_.end());
}

WorldBound* WorldBound::Find() {
  return FindObjectOfType<WorldBound>();
}

void WorldBound::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("lowestHeight", lowestHeight);
  v.Field("resetPoint", resetPoint);
}

SPOKES_REGISTER_COMPONENT(WorldBound);

}  // namespace spokes
