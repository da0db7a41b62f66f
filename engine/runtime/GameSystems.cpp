/*
 * Registers the game's systems with an engine in one fixed order and passes the options on to
 * scene loading and sound.
 */
#include "engine/runtime/GameSystems.h"

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"

namespace spokes {

void AddGameSystems(Engine& engine, const GameSystemsOptions& options) {
  engine.AddSystem(std::make_unique<PhysicsSystem>());
  // AddSystem returns the system it now owns, so the option can still be set here.
  engine.AddSystem(std::make_unique<SceneLoadSystem>())->waitForParsing = options.waitForParsing;
  engine.AddSystem(std::make_unique<AnimationSystem>());
  engine.AddSystem(std::make_unique<UiSystem>());
  engine.AddSystem(options.soundDevice
                       ? std::make_unique<AudioSystem>(std::make_unique<SdlAudioDevice>())
                       : std::make_unique<AudioSystem>());
}

}  // namespace spokes
