#pragma once
// The player's current selections (mode, level, bicycle), the unlock values of the three
// level-based modes and the owned bicycles. Caches nothing: every read and write goes to the
// preferences store at once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace spokes {

class DatabaseManager : public Behaviour {
  SPOKES_COMPONENT(DatabaseManager)
 public:
  static inline Ref<DatabaseManager> instance;  // the one live object

  void Awake() override;

  int GetCurrentMode();
  void SetCurrentMode(int i);
  int GetCurrentLevel();
  void SetCurrentLevel(int i);
  int GetCurrentVehicle();
  void SetCurrentVehicle(int i);
  int GetStuntsLevelsUnlocked();
  void SetStuntsLevelsUnlocked(int i);
  int GetLevelsUnlockedOffRoad();
  void SetLevelsUnlockedOffRoad(int i);
  int GetLevelsUnlockedOffRoadRacing();
  void SetLevelsUnlockedOffRoadRacing(int i);
  int GetVehicleUnlocked(int i);  // "Vehicle<i>": 1 once bought (bicycle 0 is owned regardless)
  void SetVehicleUnlocked(int i);

  // Level button j (from 0) of a mode whose unlock value is u is playable exactly when j <= u.
  static bool IsLevelButtonOpen(int j, int unlockValue) { return j <= unlockValue; }
};

}  // namespace spokes
