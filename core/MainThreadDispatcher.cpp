/*
 * Hands each action to the current engine's queue, moving it to avoid a copy.
 */
#include "core/MainThreadDispatcher.h"

#include "engine/core/TypeRegistry.h"

namespace spokes {

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  Engine::Current().mainThreadQueue().Post(std::move(action));
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::MainThreadDispatcher);
