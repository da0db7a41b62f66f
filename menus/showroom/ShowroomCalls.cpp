/*
 * Reads the stored mode and bicycle ownership; bicycle 0 counts as owned without a key lookup.
 */
#include "menus/showroom/ShowroomCalls.h"

#include "core/GameMode.h"
#include "core/PrefKeys.h"

namespace spokes::ShowroomCalls {

int StoredMode() {
  return PrefKeys::kMode.Get();
}

bool VehicleOwned(int i) {
  return i == 0 || PrefKeys::kVehicle.Get(i) != 0;
}

}  // namespace spokes::ShowroomCalls
