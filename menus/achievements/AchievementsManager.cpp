/*
 * Registers whichever manager comes first, through Awake or through the search in Instance(), and
 * keeps to it; a later one removes itself when it wakes.
 */
#include "menus/achievements/AchievementsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

AchievementsManager* AchievementsManager::Instance() {
  // Covers callers that run before the manager's own Awake; when the search finds nothing, the
  // result is null.
  if (!instance) instance = FindObjectOfType<AchievementsManager>();
  return instance.get();
}

void AchievementsManager::Awake() {
  if (!instance)
    instance = this;
  else if (instance.get() != this)
    Destroy(this);  // the component only; its object stays
}

void AchievementsManager::Back() {
  gameObject()->SetActive(false);
}

void AchievementsManager::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("achievementsGrid", achievementsGrid);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::AchievementsManager,
                          [](spokes::TypeBuilder<spokes::AchievementsManager>& t) {
                            t.Method("Back", &spokes::AchievementsManager::Back);
                          });
