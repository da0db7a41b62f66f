/*
 * Attaches an AI driver to the player's bicycle and switches it on and off with the state of the
 * ride. Until both the bicycle and the racing line exist, Drive returns false and tries again on
 * the next call.
 */
#include "gameplay/PlayerAutopilot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "gameplay/GameManager.h"
#include "riding/ai/AIPath.h"
#include "riding/ai/BicycleAutopilot.h"

namespace spokes {

namespace {

bool Shown(const Ref<GameObject>& go) {
  return go && go->activeInHierarchy();
}

// The first node of the level's racing line (every level carries one, switched off).
Transform* RacingLineStart() {
  for (AIPath* path : FindObjectsOfType<AIPath>(true))
    if (path->gameObject()->name == "RacingLine") return path->firstNode.get();
  return nullptr;
}

}  // namespace

bool PlayerAutopilot::Drive() {
  GameManager* gm = GameManager::instance.get();
  if (!gm || !gm->bicycleObj) return false;
  if (!driver_) {
    Transform* start = RacingLineStart();
    if (!start) return false;
    GameObject* bicycle = gm->bicycleObj.get();
    bicycle->AddComponent<BicycleAutopilot>();
    AIDriver* driver = bicycle->AddComponent<AIDriver>();
    // The driver is added switched off and given its first node before the code below can enable
    // it, so it does not start without a target.
    driver->SetEnabled(false);
    driver->SetNextNode(start);
    driver_ = driver;
  }
  const bool riding = Shown(gm->gameplayPanel) && !gm->isGameOver && !Shown(gm->pausePanel);
  // Touches the driver only when the state changes, not on every call.
  if (driver_->enabled() != riding) driver_->SetEnabled(riding);
  return riding;
}

}  // namespace spokes
