// The riders of a race: each one's VehicleInfo switched on and added to the standings (the
// player first, then the computer riders in spawn order), and the computer riders held still on
// their grid until the countdown lets them go.
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/GameManager.h"
#include "gameplay/racing/PositionManager.h"
#include "gameplay/racing/VehicleInfo.h"

namespace spokes {

VehicleInfo* GameManager::RegisterRider(GameObject* bicycle) {
  if (!bicycle) return nullptr;  // its spawn has said why
  auto* info = bicycle->GetComponent<VehicleInfo>();
  if (!info) {
    Log::Error("GameManager: rider '{}' has no VehicleInfo; it is left out of the standings",
               bicycle->name);
    return nullptr;
  }
  if (positionManager)
    positionManager->listOfBicycles.push_back(BicyclePos{.vehicleInfo = info});
  else
    Log::Error("GameManager: no positionManager; rider '{}' is left out of the standings",
               bicycle->name);
  info->SetEnabled(true);
  return info;
}

void GameManager::HoldComputerRiders(bool hold) {
  for (const Ref<GameObject>& rider : aiBicycles)
    if (rider)
      for (Rigidbody* body : rider->GetComponentsInChildren<Rigidbody>(true))
        body->SetKinematic(hold);
}

}  // namespace spokes
