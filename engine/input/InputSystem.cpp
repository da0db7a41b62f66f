/*
 * Constructing it wipes the shared InputState; each poll then starts a frame.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"

namespace spokes {

InputSystem::InputSystem() {
  Input::state().Reset();
}

void InputSystem::OnInputPoll() {
  Input::BeginFrame();
}

}  // namespace spokes
