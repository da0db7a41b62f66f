#include "gameplay/OnEnvironmentLoadedCallBack.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelInfo.h"
#include "gameplay/TrackInfo.h"

namespace spokes {

void OnEnvironmentLoadedCallBack::Awake() {
  GameManager* manager = GameManager::instance.get();
  if (!manager) {
    // A level scene opened on its own (a content check, a viewer) has nobody to tell.
    Log::Warn("OnEnvironmentLoadedCallBack on '{}': no gameplay scene is running",
              gameObject()->name);
    return;
  }
  manager->isEnvironmentLoaded = true;
  manager->PostEnvironmentLoading(GetComponent<LevelInfo>(), GetComponent<TrackInfo>());
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::OnEnvironmentLoadedCallBack);
