#include "engine/input/Input.h"

#include "engine/core/Engine.h"

namespace spokes::Input {

InputState& state() {
  static InputState instance;
  return instance;
}

void BeginFrame() {
  // Axes are smoothed in unscaled time, so they keep working while the game is paused.
  Engine* engine = Engine::CurrentOrNull();
  state().BeginFrame(engine ? engine->time().unscaledDeltaTime : 0.f);
}

}  // namespace spokes::Input
