/*
 * Marks its game object as persistent in Awake, so it outlives the scene that loaded it.
 */
#include "core/DontDestroyOnLoadInstance.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace spokes {

void DontDestroyOnLoadInstance::Awake() {
  DontDestroyOnLoad(gameObject());
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::DontDestroyOnLoadInstance);
