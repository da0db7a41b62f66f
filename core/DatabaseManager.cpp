#include "core/DatabaseManager.h"

#include <string>

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PlayerPrefs.h"

namespace spokes {

void DatabaseManager::Awake() {
  if (!instance)
    instance = this;
  else
    Destroy(gameObject());
  DontDestroyOnLoad(gameObject());
}

int DatabaseManager::GetCurrentMode() { return PlayerPrefs::GetInt(PrefKeys::kMode, 0); }
void DatabaseManager::SetCurrentMode(int i) { PlayerPrefs::SetInt(PrefKeys::kMode, i); }
int DatabaseManager::GetCurrentLevel() { return PlayerPrefs::GetInt(PrefKeys::kCurrentLevel, 0); }
void DatabaseManager::SetCurrentLevel(int i) { PlayerPrefs::SetInt(PrefKeys::kCurrentLevel, i); }
int DatabaseManager::GetCurrentVehicle() { return PlayerPrefs::GetInt(PrefKeys::kCurrentVehicle, 0); }
void DatabaseManager::SetCurrentVehicle(int i) { PlayerPrefs::SetInt(PrefKeys::kCurrentVehicle, i); }
int DatabaseManager::GetStuntsLevelsUnlocked() { return PlayerPrefs::GetInt(PrefKeys::kLevelsUnlocked, 0); }
void DatabaseManager::SetStuntsLevelsUnlocked(int i) { PlayerPrefs::SetInt(PrefKeys::kLevelsUnlocked, i); }
int DatabaseManager::GetLevelsUnlockedOffRoad() {
  return PlayerPrefs::GetInt(PrefKeys::kLevelsUnlockedOffRoad, 0);
}
void DatabaseManager::SetLevelsUnlockedOffRoad(int i) {
  PlayerPrefs::SetInt(PrefKeys::kLevelsUnlockedOffRoad, i);
}
int DatabaseManager::GetLevelsUnlockedOffRoadRacing() {
  return PlayerPrefs::GetInt(PrefKeys::kLevelsUnlockedOffRoadRacing, 0);
}
void DatabaseManager::SetLevelsUnlockedOffRoadRacing(int i) {
  PlayerPrefs::SetInt(PrefKeys::kLevelsUnlockedOffRoadRacing, i);
}
int DatabaseManager::GetVehicleUnlocked(int i) {
  return PlayerPrefs::GetInt(PrefKeys::kVehiclePrefix + std::to_string(i), 0);
}
void DatabaseManager::SetVehicleUnlocked(int i) {
  PlayerPrefs::SetInt(PrefKeys::kVehiclePrefix + std::to_string(i), 1);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::DatabaseManager, [](spokes::TypeBuilder<spokes::DatabaseManager>& t) {
  using D = spokes::DatabaseManager;
  t.Method("SetCurrentMode", &D::SetCurrentMode);
  t.Method("SetCurrentLevel", &D::SetCurrentLevel);
  t.Method("SetCurrentVehicle", &D::SetCurrentVehicle);
  t.Method("SetVehicleUnlocked", &D::SetVehicleUnlocked);
});
