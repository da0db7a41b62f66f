#include "menus/showroom/ShowroomCalls.h"

#include "core/GameMode.h"
#include "core/PrefKeys.h"

namespace spokes::ShowroomCalls {

int StoredMode() {
  return PrefKeys::kMode.Get();
}

std::optional<int> UnlockValue(int mode) {
  switch (static_cast<GameMode>(mode)) {
    case GameMode::Stunts:
      return PrefKeys::kLevelsUnlocked.Get();
    case GameMode::Offroad:
      return PrefKeys::kLevelsUnlockedOffRoad.Get();
    case GameMode::OffroadRacing:
      return PrefKeys::kLevelsUnlockedOffRoadRacing.Get();
    default:
      return std::nullopt;
  }
}

bool VehicleOwned(int i) {
  return i == 0 || PrefKeys::kVehicle.Get(i) != 0;
}

}  // namespace spokes::ShowroomCalls
