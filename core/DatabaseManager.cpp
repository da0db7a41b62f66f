/*
 * Gives scene objects one access point to the saved selections and unlock values, each getter and
 * setter pair going straight to its preference key. Awake settles which object serves as the
 * shared instance, and the registration at the end makes four setters callable by name.
 */
#include "core/DatabaseManager.h"

#include "core/PrefKeys.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void DatabaseManager::Awake() {
  // The first object to wake becomes the instance; a later one finds it set and destroys its own
  // game object.
  if (!instance)
    instance = this;
  else
    Destroy(gameObject());
  DontDestroyOnLoad(gameObject());
}

int DatabaseManager::GetCurrentMode() {
  return PrefKeys::kMode.Get();
}
void DatabaseManager::SetCurrentMode(int i) {
  PrefKeys::kMode.Set(i);
}
int DatabaseManager::GetCurrentLevel() {
  return PrefKeys::kCurrentLevel.Get();
}
void DatabaseManager::SetCurrentLevel(int i) {
  PrefKeys::kCurrentLevel.Set(i);
}
int DatabaseManager::GetCurrentVehicle() {
  return PrefKeys::kCurrentVehicle.Get();
}
void DatabaseManager::SetCurrentVehicle(int i) {
  PrefKeys::kCurrentVehicle.Set(i);
}
int DatabaseManager::GetStuntsLevelsUnlocked() {
  return PrefKeys::kLevelsUnlocked.Get();
}
void DatabaseManager::SetStuntsLevelsUnlocked(int i) {
  PrefKeys::kLevelsUnlocked.Set(i);
}
int DatabaseManager::GetLevelsUnlockedOffRoad() {
  return PrefKeys::kLevelsUnlockedOffRoad.Get();
}
void DatabaseManager::SetLevelsUnlockedOffRoad(int i) {
  PrefKeys::kLevelsUnlockedOffRoad.Set(i);
}
int DatabaseManager::GetLevelsUnlockedOffRoadRacing() {
  return PrefKeys::kLevelsUnlockedOffRoadRacing.Get();
}
void DatabaseManager::SetLevelsUnlockedOffRoadRacing(int i) {
  PrefKeys::kLevelsUnlockedOffRoadRacing.Set(i);
}
int DatabaseManager::GetVehicleUnlocked(int i) {
  return PrefKeys::kVehicle.Get(i);
}
void DatabaseManager::SetVehicleUnlocked(int i) {
  // Here i is the bicycle's index, not the value to store as in the other setters. The value
  // written is fixed at 1, so this class offers no way to lock a bicycle again.
  PrefKeys::kVehicle.Set(i, 1);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::DatabaseManager,
                          [](spokes::TypeBuilder<spokes::DatabaseManager>& t) {
                            using D = spokes::DatabaseManager;
                            // These strings are looked up by name, so renaming a method must leave
                            // them intact.
                            t.Method("SetCurrentMode", &D::SetCurrentMode);
                            t.Method("SetCurrentLevel", &D::SetCurrentLevel);
                            t.Method("SetCurrentVehicle", &D::SetCurrentVehicle);
                            t.Method("SetVehicleUnlocked", &D::SetVehicleUnlocked);
                          });
